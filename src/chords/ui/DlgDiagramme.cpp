/*
 * Runs the chord window. It has an editing grid where clicks set each string's fret, a grid of
 * fingerings found for the chord defined in the combo boxes, and three tabbed lists: the settings
 * library, the score's printed chords and its used chords. The edited record lives in Edite.
 * Definition controls feed Rechercher, which fills Recherche and loads a solution into Edite. Grid
 * clicks and the base-fret bar edit Edite directly and switch the root to the custom entry.
 * Redessiner follows each change of Edite; it repaints, recomputes the candidate names and plays
 * the chord when Listen is down. Chargement is set while the code itself moves controls, so their
 * handlers return at once.
 */
#include "chords/ui/DlgDiagramme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/ui/uDialogues.h"
#include "chords/uDiagrammeAccord.h"
#include "chords/uListeAccordsImpression.h"
#include "config/uConfig.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "config/ui/uTexteUI.h"
#include "config/uPatch.h"
#include "config/uTextesFenetres.h"
#include "display/ui/uDessinPartition.h"
#include "model/uPartition.h"
#include "playback/uGeneration.h"
#include "playback/ui/uLectureUI.h"

namespace {
// The text section for this window's labels, also passed to PositionsDialogue.
const char *const Section = "DLG_CHORD_000";
// Capacity of the library list, checked by AjouterListe through MaxListe.
constexpr int MaxBibliotheque = 200;
// Tempo handed to JouerEchantillon when the grid is played.
constexpr int TempoEcoute = 360;

// The library when no settings are loaded (never at run time; keeps the window whole).
std::vector<std::unique_ptr<cDiagramme>> &Bibliotheque()
{
    // With no Config, a function-local static vector stands in, so list 0 still has a size and can
    // take entries.
    static std::vector<std::unique_ptr<cDiagramme>> secours;
    return Config ? Config->BibliothequeAccords : secours;
}

QString Texte(int ligne, const char *defaut) { return TexteSection(Section, ligne, defaut); }

void RemplirCombo(QComboBox *c, const QStringList &l)
{
    // The blocker keeps clear, addItems and setCurrentIndex from firing the combo's
    // currentIndexChanged handlers.
    const QSignalBlocker b(c);
    const int i = c->currentIndex();
    c->clear();
    c->addItems(l);
    // The previous index is kept when the new list is long enough, else it becomes the last item;
    // a previous -1 stays -1.
    c->setCurrentIndex(std::min(i, c->count() - 1));
}

void Choisir(QComboBox *c, int i)
{
    const QSignalBlocker b(c);
    c->setCurrentIndex(i);
}

void Cocher(QCheckBox *c, bool v)
{
    const QSignalBlocker b(c);
    c->setChecked(v);
}

QStringList NomsNotes(bool diese)
{
    QStringList l;
    // Indices 0..11 give twelve names in order, so a combo filled from this list has its index
    // equal to h; Combo_Basse and the root-to-bass handler rely on that.
    for (int h = 0; h < 12; ++h)
        l << QString::fromStdString(NomNote(h, diese));
    return l;
}

QFont PoliceGrille()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    f.setBold(true);
    return f;
}
} // namespace

// ------------------------------------------------------------------ the editing grid

TGrilleDiagramme::TGrilleDiagramme(TFDiagramme &f, QWidget *parent) : QWidget(parent), Fenetre(f)
{
    // A fixed size keeps the drawing origin X0, Y0 where Position and Centre expect it.
    setObjectName("Grille_Diagramme");
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

// Six strings take 5*F across and five frets take 5*F down; the margins hold the marks above the
// grid and the note names below it.
QSize TGrilleDiagramme::sizeHint() const { return QSize(X0 + 5 * F + 24, Y0 + 5 * F + 30); }

void TGrilleDiagramme::Position(const QPoint &p, int &corde, int &rangee)
{
    // The x offset is rounded to the nearest string line. String 6 is drawn at X0 and string 1 at
    // X0+5F, so a point 2.6 spacings right of X0 rounds to 3 and gives string 3.
    const int i = static_cast<int>(std::lround((p.x() - X0) / double(F)));
    corde = 6 - std::clamp(i, 0, 5);
    // Row 0 is the band above the top line (open string); rows 1..5 are the fret spaces, and
    // points below the grid clamp to row 5.
    rangee = p.y() < Y0 ? 0 : std::clamp((p.y() - Y0) / F + 1, 1, 5);
}

QPoint TGrilleDiagramme::Centre(int corde, int rangee)
{
    // The reverse of Position: row 0 is centred 12 px above the top line, other rows in the middle
    // of their fret space.
    const int x = X0 + (6 - corde) * F;
    return QPoint(x, rangee == 0 ? Y0 - 12 : Y0 + (rangee - 1) * F + F / 2);
}

void TGrilleDiagramme::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), Qt::white);
    const rDiagramme &d = Fenetre.Edite;
    // The base is at least 1, so a record with PremiereCase 0 draws in the first position.
    const int base = std::max(1, static_cast<int>(d.PremiereCase));
    const QColor noir(Qt::black);
    for (int s = 1; s <= 6; ++s)
        g.fillRect(X0 + (6 - s) * F, Y0, 1, 5 * F + 1, noir);
    for (int i = 0; i <= 5; ++i)
        g.fillRect(X0, Y0 + i * F, 5 * F + 1, 1, noir);
    int haut = Y0; // the marks stand above this line
    // In the first position a thick nut is drawn 5 px above the top line, and the open/muted marks
    // are raised by the same 5 px.
    if (base == 1) {
        g.fillRect(X0, Y0 - 5, 5 * F + 1, 2, noir);
        haut -= 5;
    }
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setFont(PoliceGrille());
    const QFontMetrics m(g.font());
    for (int s = 1; s <= 6; ++s) {
        const int x = X0 + (6 - s) * F;
        const int c = d.Cases[s - 1];
        // A muted string gets an X above the grid, an open string a hollow circle, and a fretted
        // string a filled dot in its row.
        if (c < 0) {
            g.setPen(QPen(noir, 1.5));
            g.drawLine(QPointF(x - 7, haut - 19), QPointF(x + 7, haut - 5));
            g.drawLine(QPointF(x + 7, haut - 19), QPointF(x - 7, haut - 5));
        } else if (c == 0) {
            g.setPen(QPen(noir, 1));
            g.setBrush(Qt::white);
            g.drawEllipse(QRectF(x - 7.5, haut - 19.5, 15, 15));
        } else {
            // Row = fret - base + 1; with base 3, fret 5 falls in row 3. Frets outside the five
            // shown rows are not drawn.
            const int r = c - base + 1;
            if (r >= 1 && r <= 5) {
                g.setPen(Qt::NoPen);
                g.setBrush(noir);
                g.drawEllipse(QRectF(x - 7.5, Y0 + (r - 1) * F + 3, 15, 15));
            }
        }
        // The note name under a sounding string is its tuning pitch plus fret, taken mod 12;
        // strings without tuning (-1) or muted get no name.
        const int h = s <= 6 && Fenetre.Accordage[static_cast<std::size_t>(s - 1)] >= 0 && c >= 0
                          ? Fenetre.Accordage[static_cast<std::size_t>(s - 1)] + c
                          : -1;
        if (h >= 0) {
            const QString n = QString::fromStdString(NomNote(h % 12, Fenetre.Diese()));
            g.setPen(noir);
            g.drawText(x - m.horizontalAdvance(n) / 2, Y0 + 5 * F + 5 + m.ascent(), n);
        }
    }
    // NbBarres is clamped to 0..2 because the barre arrays hold two entries.
    for (int k = 0; k < std::clamp(static_cast<int>(d.NbBarres), 0, 2); ++k) {
        const int r = d.BarreCase[k] - base + 1;
        if (r < 1 || r > 5)
            continue;
        // Higher-numbered strings are drawn further left, so BarreFin gives the left end xa and
        // BarreDebut the right end xb; the rectangle and two end circles make a rounded bar.
        const int xa = X0 + (6 - std::clamp(static_cast<int>(d.BarreFin[k]), 1, 6)) * F;
        const int xb = X0 + (6 - std::clamp(static_cast<int>(d.BarreDebut[k]), 1, 6)) * F;
        const int y = Y0 + (r - 1) * F + 3;
        g.setPen(Qt::NoPen);
        g.setBrush(noir);
        g.drawRect(QRectF(xa, y + 2, xb - xa, 11));
        g.drawEllipse(QRectF(xa - 7.5, y, 15, 15));
        g.drawEllipse(QRectF(xb - 7.5, y, 15, 15));
    }
    g.setPen(noir);
    const QString b = QString::number(base);
    // The base fret number is written to the left of the top fret.
    g.drawText(X0 - 8 - m.horizontalAdvance(b), Y0 + 4 + m.ascent(), b);
}

void TGrilleDiagramme::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The cell is remembered so that a drag emits Clic only on entering a new cell.
    Position(e->position().toPoint(), DerniereCorde, DerniereRangee);
    emit Clic(DerniereCorde, DerniereRangee);
}

void TGrilleDiagramme::mouseMoveEvent(QMouseEvent *e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    int c = 0, r = 0;
    Position(e->position().toPoint(), c, r);
    // Without this check, each small move in one cell would send Clic again, and CliquerGrille
    // would toggle that fret on and off.
    if (c == DerniereCorde && r == DerniereRangee)
        return;
    DerniereCorde = c;
    DerniereRangee = r;
    emit Clic(c, r);
}

// ------------------------------------------------------------------ the solutions grid

TGrilleSolutions::TGrilleSolutions(TFDiagramme &f, QWidget *parent) : QWidget(parent), Fenetre(f)
{
    setObjectName("Grille_Solutions");
    setFixedWidth(342);
}

// 342 is the widget's fixed width; there is at least one column.
int TGrilleSolutions::Colonnes() const { return std::max(1, 342 / LargeurCase); }

QPoint TGrilleSolutions::Coin(int k) const
{
    // Solutions are laid out row by row: the k-th sits at column k % Colonnes() and row k /
    // Colonnes().
    return QPoint(MargeX + LargeurCase * (k % Colonnes()), MargeY + HauteurCase * (k / Colonnes()));
}

int TGrilleSolutions::SolutionEn(const QPoint &p) const
{
    // The +8 and +5 shift each hit area 8 px left and 5 px up, so a click just left of or above a
    // diagram's corner still selects it. Points past the last solution give -1.
    const int col = (p.x() - MargeX + 8) / LargeurCase, ligne = (p.y() - MargeY + 5) / HauteurCase;
    if (p.x() < MargeX - 8 || p.y() < MargeY - 5 || col >= Colonnes())
        return -1;
    const int k = ligne * Colonnes() + col;
    return k < static_cast<int>(Fenetre.Recherche.Solutions.size()) ? k : -1;
}

void TGrilleSolutions::Ajuster(int hauteurVisible)
{
    const int n = static_cast<int>(Fenetre.Recherche.Solutions.size());
    const int derniere = n > 0 ? (n - 1) / Colonnes() : 0;
    // The height is 40 plus one HauteurCase per row after the first. It is kept between the
    // visible height (capped at 800) and 800, so the scroll area is always filled.
    setFixedHeight(std::clamp(40 + HauteurCase * derniere, std::min(hauteurVisible, 800), 800));
    update();
}

void TGrilleSolutions::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), Qt::white);
    const rPolice f = cDessinPartition::PoliceDiagramme();
    const auto &s = Fenetre.Recherche.Solutions;
    for (int k = 0; k < static_cast<int>(s.size()); ++k) {
        const QPoint c = Coin(k);
        // Selection is 1-based; the selected diagram gets a yellow square behind it.
        if (k + 1 == Fenetre.Selection)
            g.fillRect(c.x(), c.y(), 26, 26, QColor(255, 255, 0));
        cDessinPartition::DessinerDiagramme(g, s[static_cast<std::size_t>(k)], c.x(), c.y(), 3,
                                            Qt::black, QString(), f);
    }
}

void TGrilleSolutions::mousePressEvent(QMouseEvent *e)
{
    const int k = SolutionEn(e->position().toPoint());
    if (k >= 0)
        emit Choisie(k);
}

// ------------------------------------------------------------------ the window

TFDiagramme::FnJouer &TFDiagramme::Joueur()
{
    // The default player goes through the playback singleton's engine, if there is one, at
    // TempoEcoute. Joueur returns a reference, so this function object can be replaced.
    static FnJouer j = [](int port, const std::vector<rEvtEchantillon> &evts) {
        if (TLecture *l = TLecture::Instance())
            l->Moteur().JouerEchantillon(port, evts, TempoEcoute);
    };
    return j;
}

bool &SauterEcouteAccord()
{
    // One flag for the whole program; EditerAccord writes the Listen state at close into it.
    static bool sauter = false;
    return sauter;
}

TFDiagramme::TFDiagramme(cPartition &p, QWidget *parent)
    : QDialog(parent), P(p), Beat(p.Curseur.Accord),
      Piste(p.Curseur.MesurePiste ? p.Curseur.MesurePiste->Piste : nullptr)
{
    setObjectName("TFDiagramme");
    setWindowTitle("Chord");
    // Accordage[s] is the tuning of string s+1, or -1 for strings the track lacks or when there is
    // no track. Grid clicks, note names and Ecouter all skip -1 strings.
    for (std::size_t s = 0; s < 6; ++s)
        Accordage[s] = (Piste && static_cast<int>(s) < Piste->NbCordes)
                           ? Piste->AccordageCorde(static_cast<int>(s) + 1)
                           : -1;
    // Construire must come before Ouvrir, which fills the controls it creates.
    Construire();
    AppliquerTextesFenetre(this, PositionsDialogue({Section}), true);
    Ouvrir();
}

void TFDiagramme::Construire()
{
    auto nomme = [](QWidget *w, const char *nom) {
        w->setObjectName(nom);
        return w;
    };
    auto etiquette = [this, &nomme](const char *nom, const QString &texte, QWidget *pour) {
        auto *l = new QLabel(texte, this);
        nomme(l, nom);
        l->setBuddy(pour);
        return l;
    };

    // The grid, its base fret, Clear and Listen.
    Grille = new TGrilleDiagramme(*this, this);
    connect(Grille, &TGrilleDiagramme::Clic, this, &TFDiagramme::CliquerGrille);
    SB_Case = new QScrollBar(Qt::Vertical, this);
    nomme(SB_Case, "SB_Case");
    // One value per base fret, from 1 to MaxPositions.
    SB_Case->setRange(1, MaxPositions);
    SB_Case->setPageStep(1);
    SB_Case->setFixedHeight(5 * TGrilleDiagramme::F + 1);
    // Moving the base fret shifts every fretted string and barre by the difference, keeping the
    // shape. Open (0) and muted (-1) strings stay put, and shifted frets stay at least 1. Example:
    // base 3 to 5 turns frets {0,3,5} into {0,5,7}. A defined chord first becomes custom with its
    // fingering kept.
    connect(SB_Case, &QScrollBar::valueChanged, this, [this](int v) {
        if (Chargement)
            return;
        if (Edite.Fondamentale != RacinePerso)
            DevenirPerso(true);
        const int d = v - Edite.PremiereCase;
        for (int &c : Edite.Cases)
            if (c > 0)
                c = std::max(1, c + d);
        for (int k = 0; k < Edite.NbBarres && k < 2; ++k)
            Edite.BarreCase[k] = std::max(1, Edite.BarreCase[k] + d);
        Edite.PremiereCase = v;
        Redessiner();
    });
    BT_Effacer = new QPushButton(Texte(31, "Clear"), this);
    nomme(BT_Effacer, "BT_Effacer");
    connect(BT_Effacer, &QPushButton::clicked, this, &TFDiagramme::Effacer);
    BT_Ecouter = new QToolButton(this);
    nomme(BT_Ecouter, "BT_Ecouter");
    // Pressing Listen plays at once; while it stays down, each Redessiner plays again.
    BT_Ecouter->setText(QString::fromUtf8("\u266A"));
    BT_Ecouter->setToolTip("Listen");
    BT_Ecouter->setCheckable(true);
    connect(BT_Ecouter, &QToolButton::toggled, this, [this](bool bas) {
        if (bas && !Chargement)
            Ecouter();
    });
    auto *gauche = new QGridLayout;
    gauche->addWidget(Grille, 0, 0, 1, 2);
    gauche->addWidget(SB_Case, 0, 2, Qt::AlignBottom);
    gauche->addWidget(BT_Effacer, 1, 0);
    gauche->addWidget(BT_Ecouter, 1, 1);
    gauche->setRowStretch(2, 1);

    // The name and the names of the fingering.
    Edit_Nom = new QLineEdit(this);
    nomme(Edit_Nom, "Edit_Nom");
    // The length limit matches the record's name buffer, so a typed name is stored by
    // ChangerNomDiagramme without being cut.
    Edit_Nom->setMaxLength(sizeof(rDiagramme{}.Nom));
    List_Noms = new QListWidget(this);
    nomme(List_Noms, "List_Noms");
    List_Noms->setFixedHeight(90);
    connect(List_Noms, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { ChoisirNom(List_Noms->row(i)); });

    // The definition.
    Combo_Fondamentale = new QComboBox(this);
    nomme(Combo_Fondamentale, "Combo_Fondamentale");
    Combo_Type = new QComboBox(this);
    nomme(Combo_Type, "Combo_Type");
    // Each combo's index is stored as the matching record field, with index 0 meaning none;
    // LireDefinition and AfficherDefinition read and set them that way.
    for (int t = 0; t < NbTypesAccord; ++t)
        Combo_Type->addItem(LegendeTypeAccord(t));
    Combo_Extension = new QComboBox(this);
    nomme(Combo_Extension, "Combo_Extension");
    Combo_Extension->addItems({"", "9", "11", "13"});
    Combo_DimAug = new QComboBox(this);
    nomme(Combo_DimAug, "Combo_DimAug");
    Combo_DimAug->addItems({"", "-", "+"});
    Combo_Quinte = new QComboBox(this);
    nomme(Combo_Quinte, "Combo_Quinte");
    Combo_Quinte->addItems({"", "/5-", "/5+"});
    Combo_Neuvieme = new QComboBox(this);
    nomme(Combo_Neuvieme, "Combo_Neuvieme");
    Combo_Neuvieme->addItems({"", "/9-", "/9+"});
    Combo_Onzieme = new QComboBox(this);
    nomme(Combo_Onzieme, "Combo_Onzieme");
    Combo_Onzieme->addItems({"", "/11-", "/11+"});
    CB_Add = new QCheckBox("Add", this);
    nomme(CB_Add, "CB_Add");
    Combo_Basse = new QComboBox(this);
    nomme(Combo_Basse, "Combo_Basse");
    Combo_Inversion = new QComboBox(this);
    nomme(Combo_Inversion, "Combo_Inversion");
    // Index 0 is the root position and 1..5 the inversions; the index is a place in the tone list
    // built by the inversion handler.
    Combo_Inversion->addItem("Root");
    for (int i = 1; i <= 5; ++i)
        Combo_Inversion->addItem(Texte(32, "Inversion") + QString(" #%1").arg(i));
    CB_Diese = new QCheckBox("Sharps", this);
    nomme(CB_Diese, "CB_Diese");
    CB_Diese->setChecked(true);
    // The root combo holds the twelve note names and then one custom entry; the code compares its
    // index with RacinePerso to recognise a custom chord.
    RemplirCombo(Combo_Fondamentale, NomsNotes(true) << VersQt(Traduction("Accord-Perso")));
    RemplirCombo(Combo_Basse, NomsNotes(true));

    auto *def = new QGridLayout;
    def->addWidget(etiquette("LB_Fondamentale", "Root", Combo_Fondamentale), 0, 0);
    def->addWidget(Combo_Fondamentale, 0, 1);
    def->addWidget(CB_Diese, 0, 2);
    def->addWidget(etiquette("LB_Type", "Type", Combo_Type), 1, 0);
    def->addWidget(Combo_Type, 1, 1);
    def->addWidget(CB_Add, 1, 2);
    def->addWidget(etiquette("LB_Extension", "Extension", Combo_Extension), 2, 0);
    def->addWidget(Combo_Extension, 2, 1);
    def->addWidget(Combo_DimAug, 2, 2);
    auto *alterations = new QHBoxLayout;
    alterations->addWidget(Combo_Quinte);
    alterations->addWidget(Combo_Neuvieme);
    alterations->addWidget(Combo_Onzieme);
    def->addLayout(alterations, 3, 0, 1, 3);
    def->addWidget(etiquette("LB_Basse", "Bass", Combo_Basse), 4, 0);
    def->addWidget(Combo_Basse, 4, 1);
    def->addWidget(Combo_Inversion, 4, 2);

    auto *omis = new QGroupBox("Omitted degrees", this);
    nomme(omis, "GB_Omis");
    auto *lo = new QHBoxLayout(omis);
    // Entries 1 and 3 are relabelled by ReglesEtDegres for sus and sixth chord types.
    const char *const degres[NbDegres] = {"1", "3'", "5", "7'", "9", "11", "13"};
    for (int k = 0; k < NbDegres; ++k) {
        CB_Degre[k] = new QCheckBox(degres[k], omis);
        CB_Degre[k]->setObjectName(QString("CB_Degre%1").arg(k));
        lo->addWidget(CB_Degre[k]);
        // A degree toggle renames and searches again, without resetting the other degree boxes as
        // DefinitionChangee would.
        connect(CB_Degre[k], &QCheckBox::toggled, this, [this] {
            if (!Chargement) {
                ComposerLeNom();
                Rechercher(false);
            }
        });
    }

    auto *niveaux = new QHBoxLayout;
    const QString textesNiveaux[3] = {Texte(27, "Simple"), Texte(28, "Medium"), Texte(29, "All")};
    for (int k = 0; k < 3; ++k) {
        RB_Niveau[k] = new QRadioButton(textesNiveaux[k], this);
        RB_Niveau[k]->setObjectName(QString("RB_Niveau%1").arg(k));
        niveaux->addWidget(RB_Niveau[k]);
        // Only the button turning on searches, so one level change does not search twice when the
        // other button turns off.
        connect(RB_Niveau[k], &QRadioButton::toggled, this, [this](bool on) {
            if (on && !Chargement)
                Rechercher(false);
        });
    }

    auto *milieu = new QVBoxLayout;
    auto *ligneNom = new QHBoxLayout;
    ligneNom->addWidget(etiquette("LB_Nom", "Name", Edit_Nom));
    ligneNom->addWidget(Edit_Nom);
    milieu->addLayout(ligneNom);
    milieu->addWidget(List_Noms);
    milieu->addLayout(def);
    milieu->addWidget(omis);
    milieu->addLayout(niveaux);

    // The solutions.
    auto *gs = new QGroupBox("Fingerings", this);
    nomme(gs, "GB_Solutions");
    // The grid reports a 0-based index, while ChoisirSolution takes a 1-based one.
    Solutions = new TGrilleSolutions(*this, gs);
    connect(Solutions, &TGrilleSolutions::Choisie, this,
            [this](int k) { ChoisirSolution(k + 1); });
    Zone_Solutions = new QScrollArea(gs);
    nomme(Zone_Solutions, "Zone_Solutions");
    Zone_Solutions->setWidget(Solutions);
    Zone_Solutions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Zone_Solutions->setBackgroundRole(QPalette::Base);
    // The width is the grid's 342 plus the vertical scroll bar and 4 px, so no horizontal
    // scrolling is needed.
    Zone_Solutions->setFixedWidth(342 + Zone_Solutions->verticalScrollBar()->sizeHint().width() + 4);
    Zone_Solutions->setMinimumHeight(150);
    Solutions->Ajuster(150);
    SB_Solution = new QScrollBar(Qt::Horizontal, gs);
    nomme(SB_Solution, "SB_Solution");
    SB_Solution->setEnabled(false);
    // The bar's value is the 1-based selected solution; code moves it with Chargement set, so
    // ChoisirSolution is not re-entered.
    connect(SB_Solution, &QScrollBar::valueChanged, this, [this](int v) {
        if (!Chargement)
            ChoisirSolution(v);
    });
    LB_Compte = new QLabel(gs);
    nomme(LB_Compte, "LB_Compte");
    LB_Compte->setMinimumWidth(60);
    LB_Omissions = new QLabel(Texte(30, "Please choose omissions"), gs);
    nomme(LB_Omissions, "LB_Omissions");
    LB_Omissions->setVisible(false);
    auto *ls = new QVBoxLayout(gs);
    ls->addWidget(Zone_Solutions, 1);
    auto *bas = new QHBoxLayout;
    bas->addWidget(SB_Solution, 1);
    bas->addWidget(LB_Compte);
    ls->addLayout(bas);
    ls->addWidget(LB_Omissions);

    // The three lists.
    auto *gl = new QGroupBox(this);
    nomme(gl, "GB_Listes");
    Onglets = new QTabWidget(gl);
    nomme(Onglets, "Onglets_Listes");
    const QString titres[3] = {Texte(11, "My chords"), Texte(25, "Printed chords"),
                               Texte(26, "Used chords")};
    const char *const noms[3] = {"List_Bibliotheque", "List_Impression", "List_Utilises"};
    // List l is 0 library, 1 printed chords, 2 used chords; the tab index is the same, so list
    // methods take Onglets->currentIndex() as l.
    for (int l = 0; l < 3; ++l) {
        Listes[l] = new QListWidget(Onglets);
        Listes[l]->setObjectName(noms[l]);
        Listes[l]->setMouseTracking(true);
        // Mouse tracking makes itemEntered fire without a button held; the viewport filter hides
        // the bubble when the pointer leaves.
        Listes[l]->viewport()->installEventFilter(this);
        Onglets->addTab(Listes[l], titres[l]);
        connect(Listes[l], &QListWidget::itemClicked, this,
                [this, l](QListWidgetItem *i) { ChargerListe(Listes[l]->row(i)); });
        connect(Listes[l], &QListWidget::itemEntered, this,
                [this, l](QListWidgetItem *i) { MontrerBulle(l, Listes[l]->row(i)); });
    }
    BT_Ajouter = new QPushButton("Add", gl);
    nomme(BT_Ajouter, "BT_Ajouter");
    BT_Supprimer = new QPushButton("Delete", gl);
    nomme(BT_Supprimer, "BT_Supprimer");
    BT_Remplacer = new QPushButton("Update", gl);
    nomme(BT_Remplacer, "BT_Remplacer");
    BT_Monter = new QPushButton(QString::fromUtf8("\u25B2"), gl);
    nomme(BT_Monter, "BT_Monter");
    BT_Monter->setToolTip("Move up");
    BT_Descendre = new QPushButton(QString::fromUtf8("\u25BC"), gl);
    nomme(BT_Descendre, "BT_Descendre");
    BT_Descendre->setToolTip("Move down");
    connect(BT_Ajouter, &QPushButton::clicked, this, &TFDiagramme::AjouterListe);
    connect(BT_Supprimer, &QPushButton::clicked, this, &TFDiagramme::SupprimerListe);
    connect(BT_Remplacer, &QPushButton::clicked, this, &TFDiagramme::RemplacerListe);
    connect(BT_Monter, &QPushButton::clicked, this, [this] { DeplacerListe(-1); });
    connect(BT_Descendre, &QPushButton::clicked, this, [this] { DeplacerListe(1); });
    auto *boutons = new QVBoxLayout;
    for (QPushButton *b : {BT_Ajouter, BT_Supprimer, BT_Remplacer, BT_Monter, BT_Descendre})
        boutons->addWidget(b);
    boutons->addStretch(1);
    auto *ll = new QHBoxLayout(gl);
    ll->addWidget(Onglets, 1);
    ll->addLayout(boutons);

    Bulle = new QLabel(this, Qt::ToolTip);
    nomme(Bulle, "Bulle_Diagramme");
    Bulle->hide();

    CB_Diagramme = new QCheckBox("Use diagram", this);
    nomme(CB_Diagramme, "CB_Diagramme");

    auto *haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addLayout(milieu);
    haut->addWidget(gs, 1);
    auto *pied = new QHBoxLayout;
    pied->addWidget(CB_Diagramme);
    pied->addStretch(1);
    pied->addWidget(BoutonsDialogue(this));
    auto *v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(gl);
    v->addLayout(pied);

    // The definition's controls.
    connect(Combo_Fondamentale, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (Chargement)
            return;
        if (i == RacinePerso) {
            DevenirPerso(false);
            return;
        }
        ActiverDefinition(true);
        Choisir(Combo_Basse, i);
        DefinitionChangee();
    });
    for (QComboBox *c : {Combo_Type, Combo_Extension, Combo_DimAug, Combo_Quinte,
                         Combo_Neuvieme, Combo_Onzieme})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!Chargement)
                DefinitionChangee();
        });
    connect(CB_Add, &QCheckBox::toggled, this, [this] {
        if (!Chargement)
            DefinitionChangee();
    });
    connect(Combo_Basse, &QComboBox::currentIndexChanged, this, [this] {
        if (Chargement)
            return;
        ComposerLeNom();
        Rechercher(false);
    });
    connect(Combo_Inversion, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (Chargement || i < 0)
            return;
        // The tones in degree order; an inversion past them falls back on the root.
        std::vector<int> tons;
        const tDegres g = DegresAccord([this] {
            rDiagramme d{};
            LireDefinition(d);
            return d;
        }());
        const auto inclus = Inclus();
        for (int k = 0; k < NbDegres; ++k)
            if (inclus[static_cast<std::size_t>(k)] && g[static_cast<std::size_t>(k)].Hauteur >= 0 &&
                std::find(tons.begin(), tons.end(), g[static_cast<std::size_t>(k)].Hauteur) ==
                    tons.end())
                tons.push_back(g[static_cast<std::size_t>(k)].Hauteur);
        // When the combo asks for a place past the tone list (e.g. inversion 4 with three distinct
        // included tones), or there are no tones, it falls back on index 0.
        if (i >= static_cast<int>(tons.size()) || tons.empty()) {
            i = 0;
            Choisir(Combo_Inversion, 0);
        }
        if (!tons.empty())
            Choisir(Combo_Basse, tons[static_cast<std::size_t>(i)]);
        ComposerLeNom();
        Rechercher(false);
    });
    // Refilling keeps the indices, so the same root and bass stay selected under new names. A
    // custom chord's name is not recomposed, so a typed name stays.
    connect(CB_Diese, &QCheckBox::toggled, this, [this](bool diese) {
        RemplirCombo(Combo_Fondamentale, NomsNotes(diese) << VersQt(Traduction("Accord-Perso")));
        RemplirCombo(Combo_Basse, NomsNotes(diese));
        Edite.Diese = diese;
        if (!Chargement && Edite.Fondamentale != RacinePerso)
            ComposerLeNom();
        Grille->update();
        RenommerNotes();
    });
}

bool TFDiagramme::Diese() const { return CB_Diese->isChecked(); }

rOptionsNom TFDiagramme::OptionsNom() const
{
    rOptionsNom o;
    o.Diese = Diese();
    o.AlwaysAddBass = Config && Config->AlwaysAddBass;
    return o;
}

int TFDiagramme::Niveau() const
{
    for (int k = 0; k < 3; ++k)
        if (RB_Niveau[k]->isChecked())
            return k;
    // With no button checked, the medium level is used.
    return NiveauMoyen;
}

void TFDiagramme::LireDefinition(rDiagramme &d) const
{
    d.Diese = Diese();
    d.Fondamentale = Combo_Fondamentale->currentIndex();
    // max(0, …) turns a combo with no selection (-1) into 0.
    d.TypeAccord = std::max(0, Combo_Type->currentIndex());
    d.Extension = std::max(0, Combo_Extension->currentIndex());
    d.DimAug = std::max(0, Combo_DimAug->currentIndex());
    d.Quinte = std::max(0, Combo_Quinte->currentIndex());
    d.Neuvieme = std::max(0, Combo_Neuvieme->currentIndex());
    d.Onzieme = std::max(0, Combo_Onzieme->currentIndex());
    d.Add = CB_Add->isChecked();
    d.Basse = std::max(0, Combo_Basse->currentIndex());
    for (int k = 0; k < NbDegres; ++k)
        d.Omis[k] = !CB_Degre[k]->isChecked();
}

std::array<bool, NbDegres> TFDiagramme::Inclus() const
{
    std::array<bool, NbDegres> v{};
    for (int k = 0; k < NbDegres; ++k)
        v[static_cast<std::size_t>(k)] = CB_Degre[k]->isChecked();
    return v;
}

void TFDiagramme::AfficherDefinition(const rDiagramme &d, bool degresDuRecord)
{
    Cocher(CB_Diese, d.Diese);
    RemplirCombo(Combo_Fondamentale, NomsNotes(d.Diese) << VersQt(Traduction("Accord-Perso")));
    RemplirCombo(Combo_Basse, NomsNotes(d.Diese));
    // Roots outside 0..11 turn the window into a custom chord with the fingering kept, and skip
    // the definition fields.
    Choisir(Combo_Fondamentale, std::clamp(static_cast<int>(d.Fondamentale), 0, RacinePerso));
    if (d.Fondamentale < 0 || d.Fondamentale > 11) {
        DevenirPerso(true);
        return;
    }
    ActiverDefinition(true);
    Choisir(Combo_Type, std::clamp(static_cast<int>(d.TypeAccord), 0, NbTypesAccord - 1));
    Choisir(Combo_Extension, std::clamp(static_cast<int>(d.Extension), 0, 3));
    Choisir(Combo_DimAug, std::clamp(static_cast<int>(d.DimAug), 0, 2));
    Choisir(Combo_Quinte, std::clamp(static_cast<int>(d.Quinte), 0, 2));
    Choisir(Combo_Neuvieme, std::clamp(static_cast<int>(d.Neuvieme), 0, 2));
    Choisir(Combo_Onzieme, std::clamp(static_cast<int>(d.Onzieme), 0, 2));
    Cocher(CB_Add, d.Add);
    Choisir(Combo_Basse, std::clamp(static_cast<int>(d.Basse), 0, 11));
    // ReglesEtDegres(true) first checks the default degrees; when degresDuRecord is set, the
    // record's omitted degrees then override them on enabled boxes only.
    ReglesEtDegres(true);
    if (degresDuRecord)
        for (int k = 0; k < NbDegres; ++k)
            if (CB_Degre[k]->isEnabled())
                Cocher(CB_Degre[k], !d.Omis[k]);
}

void TFDiagramme::ReglesEtDegres(bool cocherParDefaut)
{
    rDiagramme d{};
    LireDefinition(d);
    // Whatever AppliquerReglesOptions leaves in d is written back to the controls, and the
    // returned flags enable or disable each option.
    const rOptionsActives a = AppliquerReglesOptions(d);
    Choisir(Combo_Extension, d.Extension);
    Choisir(Combo_DimAug, d.DimAug);
    Choisir(Combo_Quinte, d.Quinte);
    Choisir(Combo_Neuvieme, d.Neuvieme);
    Choisir(Combo_Onzieme, d.Onzieme);
    Cocher(CB_Add, d.Add);
    Combo_Extension->setEnabled(a.Extension);
    Combo_DimAug->setEnabled(a.DimAug);
    Combo_Quinte->setEnabled(a.Quinte);
    Combo_Neuvieme->setEnabled(a.Neuvieme);
    Combo_Onzieme->setEnabled(a.Onzieme);
    CB_Add->setEnabled(a.Add);
    const int t = d.TypeAccord;
    CB_Degre[1]->setText((t == TypeSus2 || t == Type7Sus2)   ? "2'"
                         : (t == TypeSus4 || t == Type7Sus4) ? "4'"
                                                             : "3'");
    CB_Degre[3]->setText((t == Type6 || t == TypeMin6) ? "6'" : "7'");
    const tDegres g = DegresAccord(d);
    for (int k = 0; k < NbDegres; ++k) {
        CB_Degre[k]->setEnabled(g[static_cast<std::size_t>(k)].Actif);
        // With cocherParDefaut false, enabled boxes keep the user's choice; a disabled box always
        // takes its default.
        if (cocherParDefaut || !g[static_cast<std::size_t>(k)].Actif)
            Cocher(CB_Degre[k], g[static_cast<std::size_t>(k)].Coche);
    }
}

void TFDiagramme::ActiverDefinition(bool actif)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             Combo_Type, Combo_Extension, Combo_DimAug, Combo_Quinte, Combo_Neuvieme,
             Combo_Onzieme, CB_Add, Combo_Basse, Combo_Inversion, RB_Niveau[0], RB_Niveau[1],
             RB_Niveau[2]})
        w->setEnabled(actif);
    for (QCheckBox *c : CB_Degre)
        c->setEnabled(actif);
}

int TFDiagramme::InversionCourante() const
{
    rDiagramme d{};
    LireDefinition(d);
    const tDegres g = DegresAccord(d);
    const auto inclus = Inclus();
    std::vector<int> tons;
    for (int k = 0; k < NbDegres; ++k) {
        const int h = g[static_cast<std::size_t>(k)].Hauteur;
        if (inclus[static_cast<std::size_t>(k)] && h >= 0 &&
            std::find(tons.begin(), tons.end(), h) == tons.end())
            tons.push_back(h);
    }
    // The bass is looked up among the first six distinct included tones. For example, tones
    // {0,4,7} with bass 4 give 1, the first inversion; a bass that is not a tone gives -1.
    for (std::size_t i = 0; i < tons.size() && i < 6; ++i)
        if (tons[i] == d.Basse)
            return static_cast<int>(i);
    return -1;
}

void TFDiagramme::ComposerLeNom()
{
    rDiagramme d{};
    LireDefinition(d);
    if (d.Fondamentale == RacinePerso)
        return;
    const int inversion = InversionCourante();
    // Index -1 leaves the inversion combo empty when the bass is not a chord tone.
    Choisir(Combo_Inversion, inversion);
    // The composed name is cut to the record's name size.
    Edit_Nom->setText(VersQt(ComposerNom(d.Fondamentale, d.TypeAccord, false, {}, d.Basse,
                                         inversion, d.Add, d.Onzieme, d.Neuvieme, d.Quinte,
                                         d.DimAug, d.Extension, OptionsNom())
                                 .substr(0, sizeof d.Nom)));
}

void TFDiagramme::DefinitionChangee()
{
    ReglesEtDegres(true);
    ComposerLeNom();
    Rechercher(false);
}

void TFDiagramme::Rechercher(bool affichageSeul)
{
    rDiagramme d{};
    LireDefinition(d);
    if (d.Fondamentale == RacinePerso) {
        // A custom root has no search; results and the omissions hint are cleared.
        Recherche = rResultatRecherche{};
        LB_Omissions->setVisible(false);
    } else {
        Recherche = ChercherDoigtes(d, d.Basse, Inclus(), Niveau(), Accordage,
                                    DepuisQt(Edit_Nom->text()), Diese());
        LB_Omissions->setVisible(Recherche.Etat == eRecherche::TropDeNotes);
        Choisir(Combo_Inversion, Recherche.Inversion);
    }
    const int n = static_cast<int>(Recherche.Solutions.size());
    Selection = 0;
    // Chargement keeps setValue from loading solution 1 before the grid is resized.
    Chargement = true;
    SB_Solution->setRange(1, std::max(1, n));
    SB_Solution->setValue(1);
    Chargement = false;
    Solutions->Ajuster(Zone_Solutions->viewport()->height());
    Zone_Solutions->verticalScrollBar()->setValue(0);
    // In display mode the solutions are listed but Edite is not replaced. The base-fret bar stays
    // editable at Edite's base; loading a record and picking a name use this mode.
    if (affichageSeul) {
        SB_Solution->setEnabled(false);
        LB_Compte->setText(n ? QString::number(n) : QString());
        Chargement = true;
        SB_Case->setValue(std::clamp(static_cast<int>(Edite.PremiereCase), 1, MaxPositions));
        Chargement = false;
        SB_Case->setEnabled(true);
        return;
    }
    SB_Case->setEnabled(false);
    // With no solution, the grid is emptied: all strings muted, no barre, base 1.
    if (n == 0) {
        SB_Solution->setEnabled(false);
        LB_Compte->clear();
        for (int &c : Edite.Cases)
            c = -1;
        Edite.NbBarres = 0;
        Edite.PremiereCase = 1;
        Redessiner();
        return;
    }
    SB_Solution->setEnabled(true);
    ChoisirSolution(1);
}

void TFDiagramme::ChoisirSolution(int k)
{
    const int n = static_cast<int>(Recherche.Solutions.size());
    if (k < 1 || k > n)
        return;
    Selection = k;
    // A solution replaces the whole of Edite, name field included; sharps come from the check box.
    Edite = Recherche.Solutions[static_cast<std::size_t>(k - 1)];
    Edite.Diese = Diese();
    Chargement = true;
    SB_Solution->setValue(k);
    SB_Case->setValue(std::clamp(static_cast<int>(Edite.PremiereCase), 1, MaxPositions));
    Chargement = false;
    // The base-fret bar is locked while a found solution is shown; a grid click makes the chord
    // custom, and DevenirPerso unlocks it.
    SB_Case->setEnabled(false);
    LB_Compte->setText(QString("%1/%2").arg(k).arg(n));
    const QPoint c = Solutions->Coin(k - 1);
    // Scrolls so the selected diagram, about 13 px into its cell, is in view.
    Zone_Solutions->ensureVisible(c.x() + 13, c.y() + 13, 20, 24);
    Solutions->update();
    Redessiner();
}

void TFDiagramme::Redessiner()
{
    Grille->update();
    // Candidates are recomputed from the fingering at each redraw: pitches come from the frets
    // plus Accordage.
    Candidats = NommerAccord(HauteursDoigte(CasesDiagramme(Edite), Accordage), OptionsNom());
    RenommerNotes();
    if (BT_Ecouter->isChecked() && !Chargement)
        Ecouter();
}

void TFDiagramme::RenommerNotes()
{
    // The candidates keep their parts; only their names follow sharps and flats.
    const rOptionsNom o = OptionsNom();
    List_Noms->clear();
    for (rNomPossible &n : Candidats) {
        // Each candidate is renamed with the current sharps option and cut to 40 characters.
        n.Nom = ComposerNom(n.Fondamentale, n.TypeAccord, true, n.SansDegre, n.Basse,
                            n.Inversion, n.Add, n.Onzieme, n.Neuvieme, n.Quinte, n.DimAug,
                            n.Extension, o)
                    .substr(0, 40);
        List_Noms->addItem(VersQt(n.Nom));
    }
    List_Noms->setCurrentRow(-1);
}

void TFDiagramme::DevenirPerso(bool garderDoigte)
{
    // Chargement and the blockers keep the definition handlers from renaming or searching while
    // the controls reset.
    Chargement = true;
    Choisir(Combo_Fondamentale, RacinePerso);
    for (QComboBox *c : {Combo_Type, Combo_Extension, Combo_DimAug, Combo_Quinte,
                         Combo_Neuvieme, Combo_Onzieme})
        Choisir(c, 0);
    // -1 leaves bass and inversion with no selection; LireDefinition then reads Basse as 0.
    Choisir(Combo_Basse, -1);
    Choisir(Combo_Inversion, -1);
    Cocher(CB_Add, false);
    for (QCheckBox *c : CB_Degre)
        Cocher(c, false);
    ActiverDefinition(false);
    Chargement = false;
    Edite.Fondamentale = RacinePerso;
    // Only the root and option fields of Edite are reset; Basse, Omis and the name stay.
    Edite.TypeAccord = Edite.Extension = Edite.DimAug = 0;
    Edite.Quinte = Edite.Neuvieme = Edite.Onzieme = 0;
    Edite.Add = false;
    // Without garderDoigte, the fingering and search results are also cleared and the base goes
    // back to 1.
    if (!garderDoigte) {
        ViderDiagramme(Edite);
        Recherche = rResultatRecherche{};
        Selection = 0;
        Solutions->Ajuster(Zone_Solutions->viewport()->height());
        LB_Compte->clear();
        SB_Solution->setEnabled(false);
        LB_Omissions->setVisible(false);
        Chargement = true;
        SB_Case->setValue(1);
        Chargement = false;
        Redessiner();
    }
    // A custom chord can always have its base fret moved.
    SB_Case->setEnabled(true);
}

void TFDiagramme::CliquerGrille(int corde, int rangee)
{
    // Strings the track does not have stay silent.
    if (corde < 1 || corde > 6 || rangee < 0 || rangee > 5 ||
        Accordage[static_cast<std::size_t>(corde - 1)] < 0)
        return;
    const int base = std::max(1, static_cast<int>(Edite.PremiereCase));
    // Row 0 is the open string; other rows count from the base, so with base 5 row 2 is fret 6.
    // Clicking a string's current fret again mutes it.
    const int fret = rangee == 0 ? 0 : base + rangee - 1;
    int &c = Edite.Cases[corde - 1];
    const int avant = c;
    c = c == fret ? -1 : fret;
    if (c == avant)
        return;
    // Any grid edit makes the chord custom while keeping the fingering.
    if (Edite.Fondamentale != RacinePerso)
        DevenirPerso(true);
    Edite.PremiereCase = base;
    // Barres are recomputed from the new frets on every click.
    ChangerBarres(Edite, DetecterBarres(CasesDiagramme(Edite), base));
    Redessiner();
}

void TFDiagramme::ChoisirNom(int index)
{
    if (index < 0 || index >= static_cast<int>(Candidats.size()))
        return;
    const rNomPossible n = Candidats[static_cast<std::size_t>(index)];
    Chargement = true;
    // d starts from Edite so the fingering fields stay; only the definition is taken from the
    // candidate and shown. Edite itself takes just the root, and the other fields are read back
    // from the controls when needed.
    rDiagramme d = Edite;
    d.Diese = Diese();
    d.Fondamentale = n.Fondamentale;
    d.TypeAccord = n.TypeAccord;
    d.Extension = n.Extension;
    d.DimAug = n.DimAug;
    d.Quinte = n.Quinte;
    d.Neuvieme = n.Neuvieme;
    d.Onzieme = n.Onzieme;
    d.Add = n.Add;
    d.Basse = n.Basse;
    for (int k = 0; k < NbDegres; ++k)
        d.Omis[k] = n.Absent[static_cast<std::size_t>(k)];
    AfficherDefinition(d, true);
    Chargement = false;
    Edite.Fondamentale = d.Fondamentale;
    ComposerLeNom();
    // Display mode lists the fingerings of the chosen name but keeps the current one.
    Rechercher(true);
    List_Noms->setCurrentRow(index);
}

void TFDiagramme::ChargerEnregistrement(const rDiagramme &d)
{
    // Edite is set before the controls, so handlers that read it see the new record; the record's
    // own name is used, not a composed one.
    Edite = d;
    Chargement = true;
    AfficherDefinition(d, true);
    Chargement = false;
    Edit_Nom->setText(VersQt(NomDiagramme(d)));
    Redessiner();
    // Only note roots are searched, and in display mode, so the record's frets stay.
    if (d.Fondamentale >= 0 && d.Fondamentale <= 11)
        Rechercher(true);
    Chargement = true;
    // The bar is set to the record's base (clamped to its range) and unlocked.
    SB_Case->setValue(std::clamp(static_cast<int>(d.PremiereCase), 1, MaxPositions));
    Chargement = false;
    SB_Case->setEnabled(true);
}

void TFDiagramme::Ouvrir()
{
    // Fermer puts P.Tempo back to this value on both accept and cancel.
    TempoAvant = P.Tempo;
    Chargement = true;
    BT_Ecouter->setChecked(Config ? Config->EcouterDiagramme : false);
    // The level comes from settings, clamped to 0..2, or 1 without settings.
    RB_Niveau[std::clamp(Config ? Config->DiagSimpleMoyenTout : 1, 0, 2)]->setChecked(true);
    Chargement = false;
    // The Listen state is remembered, turned off while the window fills, and restored afterwards,
    // both with signals blocked, so loading plays nothing.
    const bool ecoute = BT_Ecouter->isChecked();
    // No sound while the window fills itself.
    {
        const QSignalBlocker b(BT_Ecouter);
        BT_Ecouter->setChecked(false);
    }
    // A beat with a diagram loads its record. Otherwise the fingering is read from the beat's
    // notes and made custom, and the first candidate name, if any, is chosen.
    if (Beat && Beat->Diagramme) {
        ChargerEnregistrement(Beat->Diagramme->Donnees());
    } else {
        ViderDiagramme(Edite);
        // New diagrams default to sharps.
        Edite.Diese = true;
        int base = 1;
        tCases c{};
        if (Beat)
            DoigteDepuisAccord(*Beat, Piste ? Piste->NbCordes : 6, c, base);
        else
            c.fill(-1);
        ChangerCases(Edite, c);
        Edite.PremiereCase = base;
        ChangerBarres(Edite, DetecterBarres(c, base));
        DevenirPerso(true);
        Chargement = true;
        SB_Case->setValue(base);
        Chargement = false;
        Redessiner();
        if (!Candidats.empty())
            ChoisirNom(0);
    }
    {
        const QSignalBlocker b(BT_Ecouter);
        BT_Ecouter->setChecked(ecoute);
    }
    for (int l = 0; l < 3; ++l)
        RemplirListe(l);
    // Use diagram comes from settings, checked when there are none.
    CB_Diagramme->setChecked(Config ? Config->AddDiag : true);
    Edit_Nom->setFocus();
    // The name is selected so typing replaces it.
    Edit_Nom->selectAll();
}

void TFDiagramme::Effacer() { DevenirPerso(false); }

void TFDiagramme::Ecouter()
{
    if (!Piste)
        return;
    std::vector<rEvtEchantillon> evts;
    double t = 0;
    // Strings are played from 6 to 1, each 480 time units after the last one played and held 1920.
    // The pitch is tuning plus fret plus capo, clamped to the MIDI range; e.g. tuning 40, fret 3,
    // capo 0 gives 43. 0x90 and 0x80 are MIDI note-on and note-off.
    for (int s = 6; s >= 1; --s) {
        const int c = Edite.Cases[s - 1];
        const int o = Accordage[static_cast<std::size_t>(s - 1)];
        if (c < 0 || o < 0)
            continue;
        const auto h = static_cast<uint8_t>(std::clamp(o + c + Piste->Capo, 0, 127));
        evts.push_back({t, StatutCanal(0x90, Piste->Canal), h, 127});
        evts.push_back({t + 1920, StatutCanal(0x80, Piste->Canal), h, 50});
        t += 480;
    }
    // Nothing is played when no string sounds or the player tests false.
    if (!evts.empty() && Joueur())
        Joueur()(Piste->Port, evts);
}

// ------------------------------------------------------------------ the lists

int TFDiagramme::NbListe(int l) const
{
    switch (l) {
    case 0:
        return static_cast<int>(Bibliotheque().size());
    case 1:
        return P.AccordsImpression.Nb();
    default:
        return P.AccordsUtilises.Nb();
    }
}

int TFDiagramme::MaxListe(int l) const
{
    return l == 0 ? MaxBibliotheque
                  : l == 1 ? cListeAccordsImpression::Max : cListeAccordsUtilises::Max;
}

rDiagramme TFDiagramme::LireListe(int l, int i) const
{
    switch (l) {
    case 0:
        // Library entries are owned cDiagramme objects; Donnees gives their record.
        return Bibliotheque()[static_cast<std::size_t>(i - 1)]->Donnees();
    case 1:
        return P.AccordsImpression.Accord(i);
    default:
        return P.AccordsUtilises.Accord(i);
    }
}

void TFDiagramme::EcrireListe(int l, int i, const rDiagramme &d)
{
    // An index past the current count appends; any other index overwrites entry i.
    const bool ajout = i > NbListe(l);
    // Any write to the printed list sets the flag, and it stays set; EditerAccord hands it to the
    // caller.
    ImpressionModifiee = ImpressionModifiee || l == 1;
    switch (l) {
    case 0:
        if (ajout)
            Bibliotheque().push_back(std::make_unique<cDiagramme>());
        // The cast writes only the rDiagramme part of the cDiagramme, either the new last element
        // or entry i.
        static_cast<rDiagramme &>(*Bibliotheque()[static_cast<std::size_t>(ajout ? NbListe(0) - 1
                                                                                  : i - 1)]) = d;
        break;
    case 1:
        // Ajouter refuses silently when the list is full; AjouterListe checks capacity before
        // calling.
        if (ajout)
            P.AccordsImpression.Ajouter(d);
        else
            P.AccordsImpression.Accord(i) = d;
        break;
    default:
        if (ajout)
            P.AccordsUtilises.Ajouter(d);
        else
            P.AccordsUtilises.Accord(i) = d;
        break;
    }
}

void TFDiagramme::SupprimerDeListe(int l, int i)
{
    ImpressionModifiee = ImpressionModifiee || l == 1;
    // The library erase does no range check; SupprimerListe checks i first.
    if (l == 0)
        Bibliotheque().erase(Bibliotheque().begin() + (i - 1));
    else if (l == 1)
        P.AccordsImpression.Supprimer(i);
    else
        P.AccordsUtilises.Supprimer(i);
}

void TFDiagramme::EchangerDansListe(int l, int i, int j)
{
    ImpressionModifiee = ImpressionModifiee || l == 1;
    if (l == 0)
        std::swap(Bibliotheque()[static_cast<std::size_t>(i - 1)],
                  Bibliotheque()[static_cast<std::size_t>(j - 1)]);
    else if (l == 1)
        P.AccordsImpression.Echanger(i, j);
    else
        P.AccordsUtilises.Echanger(i, j);
}

void TFDiagramme::RemplirListe(int l)
{
    QListWidget *w = Listes[l];
    // The selected row survives the refill, moved to the new last row if the list got shorter.
    const int garde = w->currentRow();
    w->clear();
    for (int i = 1; i <= NbListe(l); ++i)
        w->addItem(VersQt(NomDiagramme(LireListe(l, i))));
    w->setCurrentRow(std::min(garde, w->count() - 1));
}

rDiagramme TFDiagramme::EnregistrementFenetre() const
{
    // The record is Edite's fingering plus the definition read from the controls and the name in
    // the edit box; roots outside 0..11 are stored as custom.
    rDiagramme d = Edite;
    LireDefinition(d);
    if (d.Fondamentale < 0 || d.Fondamentale > 11)
        d.Fondamentale = RacinePerso;
    ChangerNomDiagramme(d, DepuisQt(Edit_Nom->text()));
    return d;
}

void TFDiagramme::AjouterListe()
{
    const int l = Onglets->currentIndex();
    if (Edit_Nom->text().isEmpty()) {
        MyMsgCle("Dlg-Erreur", "Accord-DonnerUnNom", MsgErreur, DefOK, BtOK);
        return;
    }
    if (NbListe(l) >= MaxListe(l)) {
        MyMsgCle("Dlg-Erreur", "Accord-ListePleine", MsgErreur, DefOK, BtOK,
                 std::to_string(MaxListe(l)));
        return;
    }
    // Index Nb+1 makes EcrireListe append.
    EcrireListe(l, NbListe(l) + 1, EnregistrementFenetre());
    RemplirListe(l);
    Listes[l]->setCurrentRow(NbListe(l) - 1);
}

void TFDiagramme::SupprimerListe()
{
    const int l = Onglets->currentIndex();
    // No selection gives currentRow -1, so i is 0 and is refused.
    const int i = Listes[l]->currentRow() + 1;
    if (i < 1 || i > NbListe(l)) {
        MyMsgCle("Dlg-Erreur", "Accord-SelectionnerSuppr", MsgErreur, DefOK, BtOK);
        return;
    }
    // Anything but Yes leaves the list untouched.
    if (MyMsgCle("Dlg-Confirmation", "Accord-ConfirmerSuppr", MsgConfirmation, DefOui,
                 BtOui | BtNon, NomDiagramme(LireListe(l, i))) != ResOui)
        return;
    SupprimerDeListe(l, i);
    RemplirListe(l);
    const int n = NbListe(l);
    // The entry after the deleted one takes its row; deleting the last of five selects row 4. An
    // emptied list also resets the window to an empty custom chord.
    Listes[l]->setCurrentRow(n == 0 ? -1 : std::min(i, n) - 1);
    if (n == 0)
        DevenirPerso(false);
}

void TFDiagramme::RemplacerListe()
{
    const int l = Onglets->currentIndex();
    const int i = Listes[l]->currentRow() + 1;
    if (i < 1 || i > NbListe(l)) {
        MyMsgCle("Dlg-Erreur", "Accord-SelectionnerRempl", MsgErreur, DefOK, BtOK);
        return;
    }
    if (Edit_Nom->text().isEmpty()) {
        MyMsgCle("Dlg-Erreur", "Accord-DonnerUnNom", MsgErreur, DefOK, BtOK);
        return;
    }
    EcrireListe(l, i, EnregistrementFenetre());
    RemplirListe(l);
    Listes[l]->setCurrentRow(i - 1);
}

void TFDiagramme::DeplacerListe(int sens)
{
    const int l = Onglets->currentIndex();
    const int i = Listes[l]->currentRow() + 1;
    if (i < 1 || i > NbListe(l)) {
        MyMsgCle("Dlg-Erreur", "Accord-SelectionnerDepl", MsgErreur, DefOK, BtOK);
        return;
    }
    const int j = i + sens;
    // Moving past either end does nothing, with no message.
    if (j < 1 || j > NbListe(l))
        return;
    EchangerDansListe(l, i, j);
    RemplirListe(l);
    Listes[l]->setCurrentRow(j - 1);
}

void TFDiagramme::ChargerListe(int index)
{
    const int l = Onglets->currentIndex();
    // index is the 0-based row; lists are 1-based.
    if (index < 0 || index >= NbListe(l))
        return;
    ChargerEnregistrement(LireListe(l, index + 1));
}

void TFDiagramme::MontrerBulle(int l, int index)
{
    if (index < 0 || index >= NbListe(l)) {
        Bulle->hide();
        return;
    }
    const rDiagramme d = LireListe(l, index + 1);
    const bool avecNom = !Config || Config->ParamEcran.AffChordsName;
    // The left margin is 11, 13 or 15 px for base fret 1, 2..9 or 10 and up, leaving room for the
    // base number. The height adds 16 px for the name line or 4 px without it.
    const int gauche = d.PremiereCase <= 1 ? 11 : d.PremiereCase <= 9 ? 13 : 15;
    QPixmap image(gauche + 50, 13 + 36 + (avecNom ? 16 : 4));
    image.fill(Qt::white);
    {
        QPainter g(&image);
        const rPolice f = cDessinPartition::PoliceDiagramme();
        cDessinPartition::DessinerDiagramme(g, d, gauche, 13, 1, Qt::black,
                                            avecNom ? VersQt(NomDiagramme(d)) : QString(), f);
    }
    Bulle->setPixmap(image);
    Bulle->adjustSize();
    QListWidget *w = Listes[l];
    const QRect r = w->visualItemRect(w->item(index));
    const QPoint p = w->viewport()->mapToGlobal(QPoint(0, r.top()));
    // The bubble sits left of the list, level with the item's top.
    Bulle->move(p.x() - Bulle->width() - 4, p.y());
    Bulle->show();
}

bool TFDiagramme::eventFilter(QObject *o, QEvent *e)
{
    // Leaving any list's viewport hides the bubble.
    if (e->type() == QEvent::Leave)
        for (QListWidget *w : Listes)
            if (o == w->viewport())
                Bulle->hide();
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------------ closing

void TFDiagramme::Fermer()
{
    Bulle->hide();
    // Fermer runs on accept and cancel alike. It saves Listen and the level to settings and keeps
    // the Listen state in EcouteAuFermer for EditerAccord.
    P.Tempo = TempoAvant;
    EcouteAuFermer = BT_Ecouter->isChecked();
    if (Config) {
        Config->EcouterDiagramme = EcouteAuFermer;
        Config->DiagSimpleMoyenTout = Niveau();
    }
}

void TFDiagramme::accept()
{
    if (Beat) {
        bool joue = false;
        for (int c : Edite.Cases)
            joue = joue || c >= 0;
        const std::string nom = DepuisQt(Edit_Nom->text());
        const bool diagramme = CB_Diagramme->isChecked();
        // A record is stored when there are frets or a name, and either Use diagram is checked or
        // there is a name. Frets without a name and with Use diagram unchecked remove the beat's
        // diagram; a name with no frets stores a name-only record.
        if ((joue || !nom.empty()) && (diagramme || !nom.empty())) {
            if (!Beat->Diagramme)
                Beat->Diagramme = new cDiagramme;
            rDiagramme d{};
            if (diagramme) {
                d = EnregistrementFenetre();
            } else {
                // The name alone, shown above the beat.
                ViderDiagramme(d);
                d.Diese = Diese();
                ChangerNomDiagramme(d, nom);
            }
            static_cast<rDiagramme &>(*Beat->Diagramme) = d;
            // The stored record, full or name-only, joins the used list unless an equal entry is
            // there or the list is full.
            P.AccordsUtilises.AjouterSansDouble(d);
        } else if (Beat->Diagramme) {
            delete Beat->Diagramme;
            Beat->Diagramme = nullptr;
        }
    }
    // Use diagram is saved only on accept.
    if (Config)
        Config->AddDiag = CB_Diagramme->isChecked();
    Fermer();
    QDialog::accept();
}

void TFDiagramme::reject()
{
    Fermer();
    QDialog::reject();
}

bool EditerAccord(cPartition &p, QWidget *parent, bool *impressionModifiee)
{
    // Cleared first so the caller gets false on the early return.
    if (impressionModifiee)
        *impressionModifiee = false;
    cAccord *a = p.Curseur.Accord;
    // The window opens only with a beat and a track at the cursor.
    if (!a || !p.Curseur.MesurePiste || !p.Curseur.MesurePiste->Piste)
        return false;
    // Whether the beat was empty or a rest is read before the window runs.
    const bool videOuSilence = a->Etat != 1;
    TFDiagramme f(p, parent);
    const bool ok = f.exec() == QDialog::Accepted;
    // The Listen state at close is kept even when the window is cancelled.
    SauterEcouteAccord() = f.EcouteAuFermer;
    if (impressionModifiee)
        *impressionModifiee = f.ImpressionModifiee;
    if (!ok)
        return false;
    // After acceptance, such a beat that now has a diagram gets notes from it, with the default
    // nuance from settings or 6.
    if (videOuSilence && a->Diagramme)
        NotesDepuisDiagramme(*a, *a->Diagramme, p.Curseur.MesurePiste->Piste->NbCordes,
                             Config ? Config->NuanceParDefaut : 6);
    return true;
}
