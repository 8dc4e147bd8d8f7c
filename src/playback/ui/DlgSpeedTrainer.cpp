// The speed trainer's dialog.
#include "playback/ui/DlgSpeedTrainer.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

#include "config/uTextesFenetres.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uAppliquerTextesUI.h"

// A number box: a line edit that takes at most three digits, with an up and a down arrow beside
// it. Pas and the arrow keys keep the value inside Min..Max, but typed text is only limited by the
// validator to 0..999, so the dialog checks each field again on OK.
TChampNombre::TChampNombre(const char *nom, int min, int max, int valeur, QWidget *parent)
    : QWidget(parent), Min(min), Max(max)
{
    setObjectName(nom);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    Champ = new QLineEdit(QString::number(valeur), this);
    Champ->setObjectName(QString(nom) + "_Edit");
    Champ->setMaxLength(3);
    Champ->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), Champ));
    Champ->setFixedWidth(48);
    // The filter lets the arrow keys step the value while the edit has focus.
    Champ->installEventFilter(this);
    Haut = new QToolButton(this);
    Haut->setArrowType(Qt::UpArrow);
    Bas = new QToolButton(this);
    Bas->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {Haut, Bas}) {
        // While an arrow is held it repeats after 300 ms, then every 100 ms until Repeter shortens
        // the interval.
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(300);
        b->setAutoRepeatInterval(100);
        b->setFixedSize(16, 12);
        // Pressing an arrow sets the repeat count back to zero before Repeter counts again.
        connect(b, &QToolButton::pressed, this, [this] { Repetitions = 0; });
    }
    Haut->setObjectName(QString(nom) + "_Haut");
    Bas->setObjectName(QString(nom) + "_Bas");
    connect(Haut, &QToolButton::clicked, this, [this] { Repeter(Haut, 1); });
    connect(Bas, &QToolButton::clicked, this, [this] { Repeter(Bas, -1); });
    auto *v = new QVBoxLayout;
    v->setSpacing(0);
    v->addWidget(Haut);
    v->addWidget(Bas);
    h->addWidget(Champ);
    h->addLayout(v);
}

void TChampNombre::Pas(int n)
{
    // Valeur plus n, clamped. At 998 with n = 3 and Max 999 the box shows 999; at 1 with n = -1
    // and Min 1 it stays at 1.
    Champ->setText(QString::number(std::clamp(Valeur() + n, Min, Max)));
}

void TChampNombre::Repeter(QToolButton *b, int sens)
{
    // Faster after ten repeats, by threes after thirty.
    ++Repetitions;
    // The interval is set on the arrow that fired. The count is shared by both arrows and is reset
    // only through the pressed signal.
    b->setAutoRepeatInterval(Repetitions > 10 ? 50 : 100);
    Pas(sens * (Repetitions > 30 ? 3 : 1));
}

bool TChampNombre::eventFilter(QObject *o, QEvent *e)
{
    if (o == Champ && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Plus and minus step the value only from the numeric keypad.
        const bool pave = k->modifiers() & Qt::KeypadModifier;
        if (k->key() == Qt::Key_Up || (pave && k->key() == Qt::Key_Plus)) {
            Pas(1);
            // Returning true consumes the key, so the edit does not also handle it. Other keys,
            // events and objects go to QWidget's filter.
            return true;
        }
        if (k->key() == Qt::Key_Down || (pave && k->key() == Qt::Key_Minus)) {
            Pas(-1);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

TFSpeedTrainer::TFSpeedTrainer(int nbMesures, int mesDeb, int mesFin, int tempoDeb, int tempoFin,
                               int variation, QWidget *parent)
    : QDialog(parent), NbMesures(nbMesures)
{
    setObjectName("TFSpeedTrainer");
    setWindowTitle("Speed Trainer");
    auto *g = new QGridLayout(this);
    auto label = [this](const char *nom, const char *texte) {
        auto *l = new QLabel(QString::fromLatin1(texte), this);
        l->setObjectName(nom);
        return l;
    };
    // The bar range is at least 1..1, so an empty score still gives std::clamp a lower bound that
    // is not above the upper one.
    MesDeb = new TChampNombre("MesDeb", 1, std::max(1, nbMesures), mesDeb, this);
    MesFin = new TChampNombre("MesFin", 1, std::max(1, nbMesures), mesFin, this);
    // Tempos run from 1 to 999, while the variation may be 0.
    TempoDeb = new TChampNombre("TempoDeb", 1, 999, tempoDeb, this);
    TempoFin = new TChampNombre("TempoFin", 1, 999, tempoFin, this);
    Variation = new TChampNombre("Variation", 0, 999, variation, this);
    g->addWidget(label("LB_Mesures", "Bars :"), 0, 0);
    g->addWidget(MesDeb, 0, 1);
    g->addWidget(label("LB_MesuresA", "to"), 0, 2);
    g->addWidget(MesFin, 0, 3);
    g->addWidget(label("LB_Tempos", "Tempos :"), 1, 0);
    g->addWidget(TempoDeb, 1, 1);
    g->addWidget(label("LB_TemposA", "to"), 1, 2);
    g->addWidget(TempoFin, 1, 3);
    g->addWidget(label("LB_Variation", "Each pass tempo variation :"), 2, 0, 1, 3);
    g->addWidget(Variation, 2, 3);
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    boutons->button(QDialogButtonBox::Ok)->setObjectName("OK");
    boutons->button(QDialogButtonBox::Cancel)->setObjectName("Cancel");
    connect(boutons, &QDialogButtonBox::accepted, this, &TFSpeedTrainer::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &TFSpeedTrainer::reject);
    g->addWidget(boutons, 3, 0, 1, 4);
    // Every label and button has an object name before the patch's window texts are applied to the
    // dialog.
    AppliquerTextesFenetre(this, PositionsDialogue({"DLG_ASS_ST_000"}), true);
}

int TFSpeedTrainer::Verifier(const QString &mesDeb, const QString &mesFin,
                             const QString &tempoDeb, const QString &tempoFin,
                             const QString &variation, int nbMesures)
{
    // Empty or non-numeric text gives toInt() == 0 and is refused, as is a bar past the last one.
    const auto mesure = [nbMesures](const QString &t) {
        return !t.isEmpty() && t.toInt() != 0 && t.toInt() <= nbMesures;
    };
    // The codes 1..5 name the first bad field, in the order start bar, end bar, start tempo, end
    // tempo, variation. For example, with bars "3" to "2" the result is 2. Variation only has to
    // be non-empty, so "0" passes.
    if (!mesure(mesDeb))
        return 1;
    if (!mesure(mesFin) || mesFin.toInt() < mesDeb.toInt())
        return 2;
    if (tempoDeb.isEmpty() || tempoDeb.toInt() == 0)
        return 3;
    if (tempoFin.isEmpty() || tempoFin.toInt() == 0)
        return 4;
    if (variation.isEmpty())
        return 5;
    return 0;
}

void TFSpeedTrainer::accept()
{
    const int e = Verifier(MesDeb->Texte(), MesFin->Texte(), TempoDeb->Texte(),
                           TempoFin->Texte(), Variation->Texte(), NbMesures);
    if (e) {
        // This order must match Verifier's codes, because code e selects field e - 1. That field's
        // edit gets the error and the dialog stays open.
        TChampNombre *champs[] = {MesDeb, MesFin, TempoDeb, TempoFin, Variation};
        ErreurSaisie(champs[e - 1]->Edit());
        return;
    }
    QDialog::accept();
}
