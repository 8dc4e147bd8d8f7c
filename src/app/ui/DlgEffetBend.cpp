/*
 * Edits the bend of one note. TGrilleBend draws the editor's grid (a point exists where Hauteur is
 * not negative) and passes mouse clicks to cEditeurBend::Clic. TFEffetBend surrounds it with five
 * preset buttons, an amplitude list, Clear and Play, and refreshes all of them from Editeur
 * through MontrerEtat. The Montrant flag keeps those refreshes from being read back as user
 * choices. The editor is loaded from the note at construction and written back only in accept.
 * Play builds a cEffet_Bend and passes it to the caller's callback.
 */
#include "app/ui/DlgEffetBend.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

#include "app/ui/uDialogues.h"
#include "config/uTextesFenetres.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "config/uPatch.h"
#include "config/ui/DlgMyMsg.h"

namespace {
// Key under which TexteSection and PositionsDialogue look up this dialog's texts and placement.
const char *const Section = "DLG300_BEND_000";
// Button id t is labelled NomsPresets[t-1], and that id is what AppliquerPreset receives and what
// MontrerEtat compares with Editeur.Type. The amplitude rows work the same way: the row index goes
// to ChoisirAmplitude and comes back as IndexAmplitude, so both tables must keep the editor's
// order.
const char *const NomsPresets[] = {"Bend", "Bend/Release", "Bend/Release/Bend", "PreBend",
                                   "PreBend/Release"};
// The amplitude list, top to bottom: 3 tones down to a quarter.
const char *const Amplitudes[] = {"3",      "2 \u00be", "2 \u00bd", "2 \u00bc",
                                  "2",      "1\u00be",  "1 \u00bd", "1 \u00bc",
                                  "Full",   "\u00be",   "\u00bd",   "\u00bc"};
} // namespace

// Holds a reference to the dialog's editor. As a child of the dialog, the widget is destroyed with
// it.
TGrilleBend::TGrilleBend(cEditeurBend &e, QWidget *parent) : QWidget(parent), E(e)
{
    setObjectName("PB_Grille");
    // XPosition and YHauteur are static and take no widget size, so the drawing does not scale and
    // the widget keeps one size.
    setFixedSize(320, 140);
    // paintEvent fills the whole rectangle with white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGrilleBend::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QColor clair(200, 200, 200), ligne(150, 150, 150);
    // Light dots every 5 positions and every 25 hundredths.
    p.setPen(clair);
    // Positions run 0..60 and heights 0..300 hundredths, which gives a 13 by 13 lattice of dots.
    for (int pos = 0; pos <= 60; pos += 5)
        for (int h = 0; h <= 300; h += 25)
            p.drawPoint(QPointF(cEditeurBend::XPosition(pos), cEditeurBend::YHauteur(h)));
    // Vertical lines: solid every quarter of the note (15 positions), dashed otherwise.
    for (int pos = 0; pos <= 60; pos += 5) {
        // Solid at positions 0, 15, 30, 45 and 60.
        p.setPen(QPen(ligne, 1, pos % 15 == 0 ? Qt::SolidLine : Qt::DashLine));
        const int x = cEditeurBend::XPosition(pos);
        p.drawLine(QPointF(x, cEditeurBend::YHauteur(0)), QPointF(x, cEditeurBend::YHauteur(300)));
    }
    // Horizontal lines: every semitone, solid every whole tone.
    for (int h = 0; h <= 300; h += 50) {
        p.setPen(QPen(ligne, 1, h % 100 == 0 ? Qt::SolidLine : Qt::DashLine));
        const double y = cEditeurBend::YHauteur(h);
        p.drawLine(QPointF(cEditeurBend::XPosition(0), y), QPointF(cEditeurBend::XPosition(60), y));
    }
    p.setRenderHint(QPainter::Antialiasing);
    const QColor courbe(0, 0, 160);
    // prec is the last position that has a point. Empty positions are skipped, so a segment joins
    // neighbouring points directly across gaps.
    int prec = -1;
    for (int pos = 0; pos < NbPositionsBend; ++pos) {
        if (E.Grille[pos].Hauteur < 0)
            continue;
        if (prec >= 0) {
            // A segment takes its style from its starting point: vibrato 0 draws a solid 3-pixel
            // line, any other value a dotted line of that width.
            const int v = E.Grille[prec].Vibrato;
            p.setPen(v == 0 ? QPen(courbe, 3) : QPen(courbe, v, Qt::DotLine));
            p.drawLine(QPointF(cEditeurBend::XPosition(prec), cEditeurBend::YHauteur(E.Grille[prec].Hauteur)),
                       QPointF(cEditeurBend::XPosition(pos), cEditeurBend::YHauteur(E.Grille[pos].Hauteur)));
        }
        prec = pos;
    }
    // The markers are 6 by 6 squares centred on each point, drawn without antialiasing.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.setBrush(QColor(220, 0, 0));
    for (int pos = 0; pos < NbPositionsBend; ++pos)
        if (E.Grille[pos].Hauteur >= 0)
            p.drawRect(QRectF(cEditeurBend::XPosition(pos) - 3,
                              cEditeurBend::YHauteur(E.Grille[pos].Hauteur) - 3, 6, 6));
}

void TGrilleBend::mousePressEvent(QMouseEvent *e)
{
    const eBoutonSouris b = e->button() == Qt::LeftButton    ? eBoutonSouris::Gauche
                            : e->button() == Qt::RightButton ? eBoutonSouris::Droit
                                                             : eBoutonSouris::Autre;
    // Only a change reported by Clic repaints and emits Modifiee.
    const QPoint pt = e->position().toPoint();
    if (E.Clic(pt.x(), pt.y(), b)) {
        update();
        emit Modifiee();
    }
}

// dureeSonore only feeds the label. jouer may be empty, and limiteBend is read only by Ecouter.
TFEffetBend::TFEffetBend(cNote &n, double dureeSonore,
                         std::function<void(const cEffet_Bend &)> jouer, bool limiteBend,
                         QWidget *parent)
    : QDialog(parent), N(n), Jouer(std::move(jouer)), LimiteBend(limiteBend)
{
    setObjectName("TFEffetBend");
    setWindowTitle(TexteSection(Section, 1, "Bend Type"));
    // Loaded before the widgets are built, because the MontrerEtat call at the end reads every
    // part of the editor.
    Editeur.Charger(n);

    auto *gauche = new QVBoxLayout;
    auto *lbType = new QLabel(TexteSection(Section, 2, "Type"), this);
    lbType->setObjectName("LB_Type");
    gauche->addWidget(lbType);
    Presets = new QButtonGroup(this);
    Presets->setExclusive(false); // none pressed is a state of its own (after Clear)
    for (int t = 1; t <= 5; ++t) {
        auto *b = new QPushButton(QString::fromLatin1(NomsPresets[t - 1]), this);
        b->setObjectName(QString("BT_Preset%1").arg(t));
        b->setCheckable(true);
        b->setAutoDefault(false); // Enter stays with OK
        Presets->addButton(b, t);
        gauche->addWidget(b);
    }
    gauche->addStretch();
    // Qt toggles the clicked button itself. MontrerEtat then resets all five from Editeur.Type, so
    // the buttons show the editor's type rather than that toggle.
    connect(Presets, &QButtonGroup::idClicked, this, [this](int t) {
        Editeur.AppliquerPreset(t);
        MontrerEtat();
    });

    auto *milieu = new QVBoxLayout;
    Grille = new TGrilleBend(Editeur, this);
    milieu->addWidget(Grille);
    char texte[64];
    // Divides by 480. A sounding duration of 960 shows "Note duration = 2.000".
    std::snprintf(texte, sizeof texte, "Note duration = %.3f", dureeSonore / 480.0);
    LB_Duree = new QLabel(QString::fromLatin1(texte), this);
    LB_Duree->setObjectName("LB_DureeNote");
    milieu->addWidget(LB_Duree);

    auto *droite = new QVBoxLayout;
    auto *lbHauteur = new QLabel(TexteSection(Section, 3, "Height"), this);
    lbHauteur->setObjectName("LB_Hauteur");
    droite->addWidget(lbHauteur);
    ValueList = new QListWidget(this);
    ValueList->setObjectName("ValueList");
    for (const char *a : Amplitudes)
        ValueList->addItem(QString::fromUtf8(a));
    ValueList->setFixedWidth(64);
    droite->addWidget(ValueList);
    // setCurrentRow inside MontrerEtat emits this signal, and the guard stops it calling
    // ChoisirAmplitude again. A row of -1 means no row is selected.
    connect(ValueList, &QListWidget::currentRowChanged, this, [this](int ligne) {
        if (Montrant || ligne < 0)
            return;
        Editeur.ChoisirAmplitude(ligne);
        MontrerEtat();
    });

    auto *haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addLayout(milieu, 1);
    haut->addLayout(droite);

    BT_Effacer = new QPushButton(QStringLiteral("Clear"), this);
    BT_Effacer->setObjectName("Clear");
    BT_Effacer->setAutoDefault(false);
    connect(BT_Effacer, &QPushButton::clicked, this, [this] {
        Editeur.Effacer();
        MontrerEtat();
    });
    BT_Ecouter = new QPushButton(QStringLiteral("Play"), this);
    BT_Ecouter->setObjectName("BT_Ecouter");
    BT_Ecouter->setToolTip(TexteSection(Section, 5, "Listen"));
    BT_Ecouter->setAutoDefault(false);
    connect(BT_Ecouter, &QPushButton::clicked, this, &TFEffetBend::Ecouter);
    auto *bas = new QHBoxLayout;
    bas->addWidget(BT_Effacer);
    bas->addWidget(BT_Ecouter);
    bas->addStretch();
    bas->addWidget(BoutonsDialogue(this));

    auto *v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addLayout(bas);
    AppliquerTextesFenetre(this, PositionsDialogue({Section}), true);
    // A click on the grid can change the type and amplitude, so presets, list and Play are
    // refreshed after each one.
    connect(Grille, &TGrilleBend::Modifiee, this, [this] { MontrerEtat(); });
    MontrerEtat();
}

void TFEffetBend::MontrerEtat()
{
    // Showing the state must not read back as a choice of the user.
    const bool avant = Montrant;
    Montrant = true;
    for (int t = 1; t <= 5; ++t)
        Presets->button(t)->setChecked(Editeur.Type == t);
    ValueList->setCurrentRow(Editeur.IndexAmplitude);
    // Play is enabled only when the editor has a bend type.
    BT_Ecouter->setEnabled(Editeur.Type != 0);
    Grille->update();
    Montrant = avant;
}

void TFEffetBend::Ecouter()
{
    // A null result means there is nothing to play.
    std::unique_ptr<cEffet_Bend> b = Editeur.Construire();
    if (!b)
        return;
    // A port that narrows the pitch wheel cannot render more than a tone.
    if (LimiteBend && Editeur.HauteurMaxAvantDernier() > 100) {
        // With LimiteBend set, a height of 150 before the last point warns and plays nothing,
        // while a height of 100 plays.
        MyMsg(Traduction("Dlg-Attention"),
              TexteEntreGuillemets(Section, 6) + " " + TexteEntreGuillemets(Section, 7),
              MsgAvertissement, DefOK, BtOK);
        return;
    }
    if (Jouer)
        Jouer(*b);
}

void TFEffetBend::accept()
{
    // The note changes only here. reject is not overridden, so Cancel leaves the note as it was
    // loaded.
    Editeur.Appliquer(N);
    QDialog::accept();
}
