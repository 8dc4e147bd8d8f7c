/*
 * Holds two small chord dialogs. TFEffetBrush offers six brush durations as radio buttons. Each
 * click goes to its editor, and Listen auditions the result through the caller's callback, but
 * only after the first show. Accept keeps Editeur.Valider's result in DureeRetenue, and reject
 * calls Editeur.Annuler. TFEffetCoupVB edits a vibrato stroke duration as text, with arrow keys
 * and auto-repeating arrow buttons. The value is parsed with LireCoupVibrato and reaches the chord
 * only when accept reads it.
 */
#include "app/ui/DlgEffetBrush.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/uDialogues.h"
#include "config/uTextesFenetres.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "app/ui/uIconesOutils.h"

// ---------------------------------------------------------------- brush

TFEffetBrush::TFEffetBrush(cAccord &a, bool haut, int derniereDuree, bool ecouter,
                           std::function<void()> jouer, QWidget *parent)
    : QDialog(parent), Editeur(a, haut, derniereDuree), Jouer(std::move(jouer))
{
    setObjectName("TFEffetBrush");
    setWindowTitle(TexteSection("DLG_BRUSH_000", 1, "Brush"));
    auto *g = new QGroupBox(QStringLiteral(" Brush Duration "), this);
    g->setObjectName("LB_Duree");
    Durees = new QButtonGroup(this);
    auto *h = new QHBoxLayout(g);
    // Spreads of 15 to 480 ticks: a hundred-twenty-eighth up to a quarter note.
    for (int d = 1; d <= 6; ++d) {
        auto *r = new QRadioButton(g);
        r->setObjectName(QString("RB_Duree%1").arg(d));
        // Icons run from 5 down to 0 as d goes from 1 to 6.
        r->setIcon(IconeValeurNote(6 - d));
        r->setIconSize(QSize(22, 22));
        // The id d is also the value of Editeur.Choix. button() finds no button for an id outside
        // 1..6.
        Durees->addButton(r, d);
        h->addWidget(r);
    }
    Durees->button(Editeur.Choix)->setChecked(true);
    // idClicked comes only from user clicks, so the setChecked above does not call Choisir.
    connect(Durees, &QButtonGroup::idClicked, this, [this](int d) {
        Editeur.Choisir(d);
        Change();
    });
    BT_Ecouter = new QPushButton(TexteSection("DLG_BRUSH_000", 3, "Listen"), this);
    BT_Ecouter->setObjectName("BT_Ecouter");
    BT_Ecouter->setCheckable(true);
    BT_Ecouter->setChecked(ecouter);
    BT_Ecouter->setAutoDefault(false);
    // Switching Listen on plays at once. Switching it off still passes through Change, which then
    // plays nothing.
    connect(BT_Ecouter, &QPushButton::toggled, this, [this] { Change(); });
    auto *bas = new QHBoxLayout;
    bas->addWidget(BT_Ecouter);
    bas->addStretch();
    bas->addWidget(BoutonsDialogue(this));
    auto *v = new QVBoxLayout(this);
    v->addWidget(g);
    v->addLayout(bas);
    AppliquerTextesFenetre(this, PositionsDialogue({"DLG_BRUSH_000"}), true);
}

void TFEffetBrush::Change()
{
    // Montre stays false until the first show, so nothing plays while the dialog is being built.
    if (Montre && BT_Ecouter->isChecked() && Jouer)
        Jouer();
}

void TFEffetBrush::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only the first show auditions the current choice. Later shows do not replay it.
    if (Montre)
        return;
    Montre = true;
    Change();
}

void TFEffetBrush::accept()
{
    // Kept for the caller to read after exec returns.
    DureeRetenue = Editeur.Valider();
    QDialog::accept();
}

void TFEffetBrush::reject()
{
    Editeur.Annuler();
    QDialog::reject();
}

// ---------------------------------------------------------------- stroke of the vibrato

TFEffetCoupVB::TFEffetCoupVB(cAccord &a, QWidget *parent) : QDialog(parent), A(a)
{
    setObjectName("TFEffetCoupVB");
    setWindowTitle(TexteSection("DLG_STROKV_000", 1, "Coup de vibrato"));
    // The locale's separator, or '.' when the locale gives none. It is used both for display and
    // for typed input.
    Separateur = QLocale().decimalPoint().isEmpty() ? QChar('.') : QLocale().decimalPoint().at(0);
    auto *l = new QLabel(TexteSection("DLG_STROKV_000", 2, "Duration"), this);
    l->setObjectName("LB_Duree");
    Edit_Valeur = new QLineEdit(this);
    Edit_Valeur->setObjectName("Edit_Valeur");
    Edit_Valeur->setMaxLength(3);
    Edit_Valeur->setFixedWidth(48);
    // At most three characters, digits and either separator. A partial entry such as "2." is
    // allowed while typing.
    Edit_Valeur->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.,]{0,3}"), Edit_Valeur));
    Edit_Valeur->setText(QString::fromStdString(
        TexteCoupVibrato(CoupVibratoInitial(a), static_cast<char>(Separateur.toLatin1()))));
    Edit_Valeur->installEventFilter(this);
    l->setBuddy(Edit_Valeur);
    BT_Haut = new QToolButton(this);
    BT_Haut->setObjectName("BT_Haut");
    BT_Haut->setArrowType(Qt::UpArrow);
    BT_Bas = new QToolButton(this);
    BT_Bas->setObjectName("BT_Bas");
    BT_Bas->setArrowType(Qt::DownArrow);
    auto *h = new QHBoxLayout;
    h->addWidget(l);
    h->addWidget(Edit_Valeur);
    h->addWidget(BT_Haut);
    h->addWidget(BT_Bas);
    h->addStretch();
    auto *v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addWidget(BoutonsDialogue(this));
    AppliquerTextesFenetre(this, PositionsDialogue({"DLG_STROKV_000"}), true);
    // A typed "." or "," becomes the decimal separator.
    connect(Edit_Valeur, &QLineEdit::textEdited, this, [this](const QString &t) {
        QString u = t;
        // In a comma locale "1.5" becomes "1,5". The cursor is restored because setText moves it
        // to the end.
        u.replace('.', Separateur).replace(',', Separateur);
        if (u != t) {
            const int c = Edit_Valeur->cursorPosition();
            Edit_Valeur->setText(u);
            Edit_Valeur->setCursorPosition(c);
        }
    });
    // Held buttons repeat after 300 ms, then every 130 ms.
    Repetition.setSingleShot(true);
    connect(&Repetition, &QTimer::timeout, this, [this] {
        Pas(SensRepetition, true);
        Repetition.start(130);
    });
    // The binding is copied into a plain int so the lambda captures an ordinary variable.
    for (auto [b, sens] : {std::pair{BT_Haut, +1}, std::pair{BT_Bas, -1}}) {
        const int s = sens;
        // A press steps once at once, without the clamp, and repeats start only if the button is
        // still held after 300 ms.
        connect(b, &QToolButton::pressed, this, [this, s] {
            SensRepetition = s;
            Pas(s, false);
            Repetition.start(300);
        });
        connect(b, &QToolButton::released, this, [this] { Repetition.stop(); });
    }
    Edit_Valeur->selectAll();
}

double TFEffetCoupVB::Valeur() const
{
    double v = 0;
    // Returns 0 unless LireCoupVibrato stores a value.
    LireCoupVibrato(Edit_Valeur->text().toStdString(), v);
    return v;
}

void TFEffetCoupVB::Pas(int sens, bool repetition)
{
    double v = Valeur();
    // Text that LireCoupVibrato gives no value for still steps from its own number: "7,5" reads as
    // 7.5.
    if (v == 0 && !Edit_Valeur->text().isEmpty())
        v = std::strtod(Edit_Valeur->text().replace(',', '.').toLatin1().constData(), nullptr);
    double n = sens > 0 ? MonterCoupVibrato(v) : DescendreCoupVibrato(v);
    // Only repeated steps are held to 0.5..6.0. A single press or key takes whatever the step
    // functions return.
    if (repetition)
        n = std::clamp(n, 0.5, 6.0);
    // At a bound the value does not change, so the text is not rewritten and the selection is
    // kept.
    if (n != v)
        Edit_Valeur->setText(
            QString::fromStdString(TexteCoupVibrato(n, static_cast<char>(Separateur.toLatin1()))));
}

bool TFEffetCoupVB::eventFilter(QObject *o, QEvent *e)
{
    if (o == Edit_Valeur && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Up) {
            Pas(+1, false);
            // Consuming the key keeps the line edit from handling Up and Down itself.
            return true;
        }
        if (k->key() == Qt::Key_Down) {
            Pas(-1, false);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFEffetCoupVB::accept()
{
    double v = 0;
    // Unreadable text keeps the dialog open with the field selected, and the chord stays
    // unchanged.
    if (!LireCoupVibrato(Edit_Valeur->text().toStdString(), v)) {
        Edit_Valeur->setFocus();
        Edit_Valeur->selectAll();
        return;
    }
    AppliquerCoupVibrato(A, v);
    QDialog::accept();
}
