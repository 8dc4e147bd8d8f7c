/*
 * Edits a note's grace note: a fret or dead note, a dynamic, a transition and a lead duration. The
 * widgets first show the editor's current values, and only then are signals connected, so each
 * later user action goes to one cEditeurGraceNote call followed by Change, which plays while
 * Listen is on. Fret steps come from the arrow keys, keypad plus and minus, or held arrow buttons
 * whose repeat delay depends on the repeat count. Clear ends the dialog with the Efface result,
 * accept checks the fret field against NbFrets, and reject stops the repeat and calls Annuler.
 */
#include "app/ui/DlgEffetGraceNote.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/uDialogues.h"
#include "config/uTextesFenetres.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "app/ui/uIconesOutils.h"
#include "config/ui/DlgMyMsg.h"

namespace {
const char *const Section = "DLG_GRACE_000";
const char *const Section300 = "DLG300_GRACE_000";
// Button id k uses entry k-1 and matches Grace().Nuance. The tooltip skips the 8-character
// "Dynamic_" prefix, so the first button shows "ppp".
const char *const Dynamiques[] = {"Dynamic_ppp", "Dynamic_pp", "Dynamic_p",  "Dynamic_mp",
                                  "Dynamic_mf",  "Dynamic_f",  "Dynamic_ff", "Dynamic_fff"};
} // namespace

// nbFrets is used only by the check in accept.
TFEffetGraceNote::TFEffetGraceNote(cNote &n, int nbFrets, bool ecouter,
                                   std::function<void()> jouer, QWidget *parent)
    : QDialog(parent), Editeur(n), NbFrets(nbFrets), Jouer(std::move(jouer))
{
    setObjectName("TFEffetGraceNote");
    setWindowTitle(TexteSection(Section, 1, "Grace Note"));

    // Fret or dead note.
    auto *gCase = new QGroupBox(TexteSection(Section, 2, "Fret"), this);
    gCase->setObjectName("LB_Case");
    RB_Case = new QRadioButton(gCase);
    RB_Case->setObjectName("RB_Case");
    Edit_Case = new QLineEdit(gCase);
    Edit_Case->setObjectName("Edit_Case");
    Edit_Case->setMaxLength(2);
    Edit_Case->setFixedWidth(40);
    // Up to two digits, with an empty field allowed while typing. Whether the value is complete is
    // checked in accept.
    Edit_Case->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,2}"), Edit_Case));
    Edit_Case->installEventFilter(this);
    BT_Haut = new QToolButton(gCase);
    BT_Haut->setObjectName("BT_Haut");
    BT_Haut->setArrowType(Qt::UpArrow);
    BT_Bas = new QToolButton(gCase);
    BT_Bas->setObjectName("BT_Bas");
    BT_Bas->setArrowType(Qt::DownArrow);
    // A radio button in the same group box as RB_Case, so Qt's auto-exclusivity lets only one of
    // the two be on.
    CB_Morte = new QRadioButton(TexteSection(Section300, 1, "Dead note"), gCase);
    CB_Morte->setObjectName("CB_Morte");
    auto *hc = new QHBoxLayout;
    hc->addWidget(RB_Case);
    hc->addWidget(Edit_Case);
    hc->addWidget(BT_Haut);
    hc->addWidget(BT_Bas);
    hc->addStretch();
    auto *vc = new QVBoxLayout(gCase);
    vc->addLayout(hc);
    vc->addWidget(CB_Morte);

    // Dynamic: eight buttons.
    auto *gNuance = new QGroupBox(TexteSection(Section, 3, "Dynamic"), this);
    gNuance->setObjectName("LB_Nuance");
    Nuances = new QButtonGroup(this);
    auto *hn = new QHBoxLayout(gNuance);
    for (int k = 1; k <= 8; ++k) {
        auto *b = new QToolButton(gNuance);
        b->setObjectName(QString("BT_Nuance%1").arg(k));
        b->setCheckable(true);
        b->setIcon(IconeCommande(Dynamiques[k - 1]));
        b->setIconSize(QSize(22, 22));
        b->setToolTip(QString::fromLatin1(Dynamiques[k - 1] + 8));
        Nuances->addButton(b, k);
        hn->addWidget(b);
    }

    // Transition and duration.
    auto *gTransition = new QGroupBox(TexteSection(Section, 5, "Transition"), this);
    gTransition->setObjectName("LB_Transition");
    CTransition = new QComboBox(gTransition);
    CTransition->setObjectName("CTransition");
    // The item index 0..3 is the value that ChoisirTransition receives and Grace().Transition
    // returns.
    CTransition->addItems({"None", "Slide", "Bend", "Hammer"});
    (new QVBoxLayout(gTransition))->addWidget(CTransition);
    auto *gDuree = new QGroupBox(TexteSection(Section, 4, "Duration"), this);
    gDuree->setObjectName("LB_Duree");
    Durees = new QButtonGroup(this);
    auto *hd = new QHBoxLayout(gDuree);
    // Lead times of 30, 60 and 120 ticks: a sixty-fourth, a thirty-second, a sixteenth.
    for (int d = 1; d <= 3; ++d) {
        auto *r = new QRadioButton(gDuree);
        r->setObjectName(QString("RB_Duree%1").arg(d));
        // Icons 4, 3 and 2 for ids 1 to 3.
        r->setIcon(IconeValeurNote(5 - d));
        r->setIconSize(QSize(22, 22));
        Durees->addButton(r, d);
        hd->addWidget(r);
    }

    BT_Ecouter = new QPushButton(TexteSection(Section300, 3, "Listen"), this);
    BT_Ecouter->setObjectName("BT_Ecouter");
    BT_Ecouter->setCheckable(true);
    BT_Ecouter->setChecked(ecouter);
    BT_Ecouter->setAutoDefault(false);
    // The ampersand gives the button an Alt+C shortcut.
    BT_Effacer = new QPushButton(QStringLiteral("&Clear"), this);
    BT_Effacer->setObjectName("Clear");
    BT_Effacer->setAutoDefault(false);

    auto *bas = new QHBoxLayout;
    bas->addWidget(BT_Effacer);
    bas->addWidget(BT_Ecouter);
    bas->addStretch();
    bas->addWidget(BoutonsDialogue(this));
    auto *milieu = new QHBoxLayout;
    milieu->addWidget(gTransition);
    milieu->addWidget(gDuree);
    auto *v = new QVBoxLayout(this);
    v->addWidget(gCase);
    v->addWidget(gNuance);
    v->addLayout(milieu);
    v->addLayout(bas);
    AppliquerTextesFenetre(this, PositionsDialogue({Section, Section300}), true);

    // The model's values on show before any signal is connected.
    MontrerCase();
    // These ids must match the model's ranges: Nuance 1..8 and Duree 1..3.
    Nuances->button(Editeur.Grace().Nuance)->setChecked(true);
    CTransition->setCurrentIndex(Editeur.Grace().Transition);
    Durees->button(Editeur.Grace().Duree)->setChecked(true);

    // textEdited fires only on typing, not on setText, so MontrerCase and Pas do not trigger this
    // handler. Typing a fret also selects the fret choice.
    connect(Edit_Case, &QLineEdit::textEdited, this, [this](const QString &t) {
        Editeur.ChangerChamp(t.toStdString());
        RB_Case->setChecked(true);
        Change();
    });
    connect(RB_Case, &QRadioButton::clicked, this, [this] {
        // The field's text is passed along with the choice.
        Editeur.ChoisirMorte(false, Edit_Case->text().toStdString());
        Change();
    });
    connect(CB_Morte, &QRadioButton::clicked, this, [this] {
        Editeur.ChoisirMorte(true, Edit_Case->text().toStdString());
        Change();
    });
    connect(Nuances, &QButtonGroup::idClicked, this, [this](int k) {
        Editeur.ChoisirNuance(k);
        Change();
    });
    // activated fires only on a user choice, not on the setCurrentIndex above.
    connect(CTransition, &QComboBox::activated, this, [this](int k) {
        Editeur.ChoisirTransition(k);
        Change();
    });
    connect(Durees, &QButtonGroup::idClicked, this, [this](int d) {
        Editeur.ChoisirDuree(d);
        Change();
    });
    connect(BT_Ecouter, &QPushButton::toggled, this, [this] { Change(); });
    connect(BT_Effacer, &QPushButton::clicked, this, [this] {
        Editeur.Effacer();
        // done() skips accept and reject, so Clear has no fret check and no Annuler call. The
        // caller tells it apart by the Efface result.
        done(Efface);
    });
    // Held arrow buttons: 300 ms, then every 100 ms, from the eleventh repeat every 50 ms.
    Repetition.setSingleShot(true);
    // NbRepetitions counts timeouts since the press, and DelaiRepetitionCase turns that count into
    // the next delay.
    connect(&Repetition, &QTimer::timeout, this, [this] {
        ++NbRepetitions;
        Pas(SensRepetition, NbRepetitions, true);
        Repetition.start(DelaiRepetitionCase(NbRepetitions));
    });
    for (auto [b, sens] : {std::pair{BT_Haut, +1}, std::pair{BT_Bas, -1}}) {
        const int s = sens;
        // A press resets the count and steps once at once.
        connect(b, &QToolButton::pressed, this, [this, s] {
            SensRepetition = s;
            NbRepetitions = 0;
            Pas(s, 0, true);
            Repetition.start(DelaiRepetitionCase(0));
        });
        connect(b, &QToolButton::released, this, [this] { Repetition.stop(); });
    }
}

void TFEffetGraceNote::MontrerCase()
{
    const bool morte = Editeur.Morte();
    CB_Morte->setChecked(morte);
    RB_Case->setChecked(!morte);
    Edit_Case->setText(QString::fromStdString(Editeur.TexteCase()));
}

// Button steps use the repeat count and key steps ignore it. Because setText does not emit
// textEdited, the editor is told of the new text explicitly here.
void TFEffetGraceNote::Pas(int sens, int repetition, bool bouton)
{
    int v = 0;
    // An unreadable field steps from 0.
    LireNombre(Edit_Case, v);
    v = bouton ? PasCaseBouton(v, sens, repetition) : PasCaseClavier(v, sens);
    Edit_Case->setText(QString::number(v));
    RB_Case->setChecked(true);
    Editeur.ChangerChamp(Edit_Case->text().toStdString());
    Change();
}

bool TFEffetGraceNote::eventFilter(QObject *o, QEvent *e)
{
    if (o == Edit_Case && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Only keypad plus and minus step the value. Every other key goes on to the field.
        const bool pave = k->modifiers() & Qt::KeypadModifier;
        if (k->key() == Qt::Key_Up || (pave && k->key() == Qt::Key_Plus)) {
            Pas(+1, 0, false);
            return true;
        }
        if (k->key() == Qt::Key_Down || (pave && k->key() == Qt::Key_Minus)) {
            Pas(-1, 0, false);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFEffetGraceNote::Change()
{
    // Nothing plays before the first show or while Listen is off.
    if (Montre && BT_Ecouter->isChecked() && Jouer)
        Jouer();
}

void TFEffetGraceNote::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (Montre)
        return;
    Montre = true;
    // The first show puts the caret in the fret field with its text selected and auditions once.
    Edit_Case->setFocus();
    Edit_Case->selectAll();
    Change();
}

void TFEffetGraceNote::accept()
{
    // An invalid fret keeps the dialog open and points at the field through ErreurSaisie. No other
    // step runs in accept.
    if (!cEditeurGraceNote::Valide(CB_Morte->isChecked(), Edit_Case->text().toStdString(),
                                   NbFrets)) {
        ErreurSaisie(Edit_Case);
        return;
    }
    QDialog::accept();
}

void TFEffetGraceNote::reject()
{
    // Stopping the timer first keeps a pending timeout from stepping the fret after Annuler.
    Repetition.stop();
    Editeur.Annuler();
    QDialog::reject();
}
