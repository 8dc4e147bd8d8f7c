/*
 * Builds four Qt dialogs that edit song and MIDI settings: an instrument picker, a
 * mix-table-change event editor, a four-port MIDI set-up and a drum-kit palette. Each dialog reads
 * its translated texts and saved geometry from a section key through TexteSection and
 * AppliquerTextesFenetre, after its child widgets have their object names. The picker and the
 * palette report choices through the Appliquer, Jouer and Saisir callbacks, which are used only
 * when set, so the caller must assign them. The MIDI set-up closes the ports of the cMidi it is
 * given on opening, and writes devices, patches and options back only in accept.
 */
#include "mixer/ui/DlgMixage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/uDialogues.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "config/ui/uTexteUI.h"
#include "config/uPatch.h"
#include "config/uTextesFenetres.h"
#include "mixer/uBatterie.h"
#include "mixer/uMixage.h"
#include "mixer/ui/PL_MixTable.h"
#include "playback/uMidi.h"

namespace {
// Section keys select both the translated texts and the stored window positions for each dialog.
constexpr const char *SectionInstr = "DLG_INSTR_000";
constexpr const char *SectionMix = "DLG_MIX_000";
constexpr const char *SectionSetup = "DLG300_MIDISETUP_000";
constexpr const char *SectionBatterie = "DLG300_PERCU_000";
} // namespace

// ---------------------------------------------------------------- instruments

TFInstruments::TFInstruments(const std::vector<std::string> &entrees, int courant, QWidget *parent)
    : QDialog(parent), Depart(courant)
{
    setObjectName("TFInstruments");
    Liste = new QListWidget(this);
    Liste->setObjectName("Liste_Instruments");
    for (const std::string &e : entrees)
        Liste->addItem(VersQt(e));
    // An out-of-range starting index leaves no row selected, so Choisi() then returns -1.
    if (courant >= 0 && courant < Liste->count())
        Liste->setCurrentRow(courant);
    // A single click previews the choice through Appliquer without closing the dialog.
    connect(Liste, &QListWidget::itemClicked, this, [this] {
        if (Appliquer && Choisi() >= 0)
            Appliquer(Choisi());
    });
    connect(Liste, &QListWidget::itemDoubleClicked, this, [this] {
        if (Appliquer && Choisi() >= 0)
            Appliquer(Choisi());
        // A double click applies the row and closes, so the preview becomes the result.
        accept();
    });
    auto *v = new QVBoxLayout(this);
    auto *l = new QLabel(QStringLiteral("Choose the instrument"), this);
    l->setObjectName("LB_Liste");
    v->addWidget(l);
    v->addWidget(Liste);
    v->addWidget(BoutonsDialogue(this));
    setWindowTitle(QStringLiteral("Instruments"));
    AppliquerTextesFenetre(this, PositionsDialogue({SectionInstr}), true);
    resize(320, 420);
    // Centers the starting row so a long list opens on the current instrument.
    if (Liste->currentItem())
        Liste->scrollToItem(Liste->currentItem(), QAbstractItemView::PositionAtCenter);
}

// QListWidget::currentRow gives -1 when no row is current, which the handlers use to skip
// Appliquer.
int TFInstruments::Choisi() const { return Liste->currentRow(); }

void TFInstruments::reject()
{
    // Cancelling rolls back any previewed choice by applying the starting index again, but only
    // when the selection moved.
    if (Appliquer && Choisi() != Depart)
        Appliquer(Depart);
    QDialog::reject();
}

// ---------------------------------------------------------------- mix table change

TFTableMixEvent::TFTableMixEvent(const rDialogueMix &d, const std::vector<std::string> &instruments,
                                 QWidget *parent)
    : QDialog(parent)
{
    setObjectName("TFTableMixEvent");
    // Both arrays follow the parameter order used by the pm constants, one entry per checkbox row.
    const char *noms[NbParamsMix] = {"LB_Instrument", "LB_Volume", "LB_Balance", "LB_Chorus",
                                     "LB_Reverb",     "LB_Phaser", "LB_Tremolo", "LB_Tempo"};
    const char *textes[NbParamsMix] = {"Intrument", "Volume", "Pan",     "Chorus",
                                       "Reverb",    "Phaser", "Tremolo", "Tempo"};
    // The three translated forms (none, one beat, several beats) are expanded into the full list
    // of transition choices shared by every combo box.
    const std::vector<std::string> transitions = TextesTransitions(
        DepuisQt(TexteSection(SectionMix, 12, "Immediatly")),
        DepuisQt(TexteSection(SectionMix, 13, "1 beat")),
        DepuisQt(TexteSection(SectionMix, 14, "%s beats")));
    auto *grille = new QGridLayout;
    auto *titre = new QLabel(TexteSection(SectionMix, 10, "Transition (beats)"), this);
    titre->setObjectName("LB_Duree");
    grille->addWidget(titre, 0, 2);
    // Row 0 holds the header; parameter i sits on row i+1 with its checkbox in column 0, its value
    // in column 1 and its transition in column 2.
    for (int i = 0; i < NbParamsMix; ++i) {
        Cases[i] = new QCheckBox(TexteSection(SectionMix, 2 + i, textes[i]), this);
        Cases[i]->setObjectName(noms[i]);
        // The box is ticked before its toggled signal is connected, so no visibility update runs
        // while the widgets it touches do not exist yet.
        Cases[i]->setChecked(d.Coche[i]);
        connect(Cases[i], &QCheckBox::toggled, this, [this] { Visibilites(); });
        grille->addWidget(Cases[i], i + 1, 0);
        // The instrument row gets no transition box; Valeurs relies on that slot being empty.
        if (i != pmInstrument) {
            Transitions[i] = new QComboBox(this);
            Transitions[i]->setObjectName(QString("CB_Transition%1").arg(i));
            for (const std::string &t : transitions)
                Transitions[i]->addItem(VersQt(t));
            // Stored indices outside 0..TransitionMax are pulled into range instead of leaving the
            // box unselected.
            Transitions[i]->setCurrentIndex(std::clamp(d.Transitions[i], 0, TransitionMax));
            grille->addWidget(Transitions[i], i + 1, 2);
        }
    }
    Instrument = new QComboBox(this);
    Instrument->setObjectName("CB_Instrument");
    for (const std::string &e : instruments)
        Instrument->addItem(VersQt(e));
    Instrument->setCurrentIndex(std::clamp(d.Instrument, 0, Instrument->count() - 1));
    grille->addWidget(Instrument, pmInstrument + 1, 1);
    for (int i = 0; i < 6; ++i) {
        // Jauges[1] is built with -24 as its lower bound and the others with 0; the value label
        // reads that bound back through MinValue.
        Jauges[i] = new TPL_Jauge(true, i == 1 ? -24 : 0, this);
        Jauges[i]->setObjectName(QString("Jauge%1").arg(i));
        Jauges[i]->ChoisirPosition(d.Jauges[i]);
        auto *valeur = new QLabel(this);
        valeur->setObjectName(QString("LB_Valeur%1").arg(i));
        valeur->setMinimumWidth(24);
        // The label shows the gauge position mapped through ValeurAffichee; it is filled once now
        // and again on each Change signal.
        auto montrer = [valeur, j = Jauges[i]] {
            valeur->setText(QString::number(ValeurAffichee(j->Position(), j->MinValue)));
        };
        montrer();
        connect(Jauges[i], &TPL_Jauge::Change, valeur, montrer);
        auto *ligne = new QHBoxLayout;
        ligne->addWidget(Jauges[i]);
        ligne->addWidget(valeur);
        ligne->addStretch();
        // Gauge rows start at pmVolume+1, so gauge i shares the row of checkbox pmVolume+i.
        grille->addLayout(ligne, pmVolume + i + 1, 1);
    }
    Tempo = ChampNombre(this, 3, d.Tempo);
    Tempo->setObjectName("Edit_Tempo");
    TempoPlus = new QToolButton(this);
    TempoMoins = new QToolButton(this);
    TempoPlus->setArrowType(Qt::UpArrow);
    TempoMoins->setArrowType(Qt::DownArrow);
    auto *tempo = new QHBoxLayout;
    tempo->setSpacing(1);
    tempo->addWidget(Tempo);
    tempo->addWidget(TempoMoins);
    tempo->addWidget(TempoPlus);
    grille->addLayout(tempo, pmTempo + 1, 1);
    // Held arrows repeat: 300 ms, then every 100 ms, every 50 ms after 10, by 3 after 30.
    for (auto [b, sens] : {std::pair{TempoPlus, 1}, std::pair{TempoMoins, -1}}) {
        // Each press resets the repeat count, steps the tempo once and arms the timer with the
        // first delay; Sens remembers the direction for the timer ticks.
        connect(b, &QToolButton::pressed, this, [this, s = sens] {
            Sens = s;
            NbRepetitions = 0;
            PasTempo(Sens);
            Repetition.start(DelaiRepetitionTempo(1));
        });
        connect(b, &QToolButton::released, this, [this] { Repetition.stop(); });
    }
    // Each tick grows the count, steps by the direction times the step for that count, and sets
    // the delay for the next tick.
    connect(&Repetition, &QTimer::timeout, this, [this] {
        ++NbRepetitions;
        PasTempo(Sens * PasRepetitionTempo(NbRepetitions));
        Repetition.setInterval(DelaiRepetitionTempo(NbRepetitions + 1));
    });
    // Columns keep their width while boxes are ticked and unticked.
    grille->setColumnMinimumWidth(1, 190);
    grille->setColumnMinimumWidth(2, 110);
    auto *boutons = BoutonsDialogue(this);
    // The Clear button uses the reset role so it does not close the dialog.
    BoutonEffacer = boutons->addButton(QString::fromLatin1("Clear"), QDialogButtonBox::ResetRole);
    BoutonEffacer->setObjectName("Clear");
    connect(BoutonEffacer, &QPushButton::clicked, this, &TFTableMixEvent::Effacer);
    auto *v = new QVBoxLayout(this);
    v->addLayout(grille);
    v->addWidget(boutons);
    AppliquerTextesFenetre(this, PositionsDialogue({SectionMix}), true);
    setWindowTitle(TexteSection(SectionMix, 1, "Mix Table Change Event"));
    // Sets the first visibility from the stored ticks once every control exists.
    Visibilites();
}

void TFTableMixEvent::PasTempo(int pas)
{
    // An unreadable field counts as 0, and the result is clamped to 1..TempoMaxMix; for example,
    // an empty field with a step of -1 gives clamp(-1, 1, max) = 1.
    int t = 0;
    if (!LireNombre(Tempo, t))
        t = 0;
    Tempo->setText(QString::number(std::clamp(t + pas, 1, TempoMaxMix)));
}

void TFTableMixEvent::Visibilites()
{
    Instrument->setVisible(Cases[pmInstrument]->isChecked());
    for (int i = 0; i < 6; ++i) {
        Jauges[i]->setVisible(Cases[pmVolume + i]->isChecked());
        // The value labels have no member, so they are found by the object names given in the
        // constructor.
        if (auto *l = findChild<QLabel *>(QString("LB_Valeur%1").arg(i)))
            l->setVisible(Cases[pmVolume + i]->isChecked());
    }
    const bool tempo = Cases[pmTempo]->isChecked();
    Tempo->setVisible(tempo);
    TempoPlus->setVisible(tempo);
    TempoMoins->setVisible(tempo);
    // Starts at 1 to skip the instrument slot, which has no transition box.
    for (int i = 1; i < NbParamsMix; ++i)
        Transitions[i]->setVisible(Cases[i]->isChecked());
}

void TFTableMixEvent::Effacer()
{
    // Each unticked box emits toggled, which runs Visibilites and hides its controls.
    for (QCheckBox *c : Cases)
        c->setChecked(false);
}

rDialogueMix TFTableMixEvent::Valeurs() const
{
    rDialogueMix d;
    for (int i = 0; i < NbParamsMix; ++i) {
        d.Coche[i] = Cases[i]->isChecked();
        // Slots without a combo box keep the default transition of rDialogueMix.
        if (Transitions[i])
            d.Transitions[i] = Transitions[i]->currentIndex();
    }
    // An empty instrument list gives index -1, stored as 0.
    d.Instrument = std::max(0, Instrument->currentIndex());
    for (int i = 0; i < 6; ++i)
        d.Jauges[i] = Jauges[i]->Position();
    int t = 0;
    // A failed read stores 0, the value accept treats as missing.
    d.Tempo = LireNombre(Tempo, t) ? t : 0;
    return d;
}

void TFTableMixEvent::accept()
{
    // A ticked tempo with no usable value keeps the dialog open and marks the field.
    if (Cases[pmTempo]->isChecked() && Valeurs().Tempo == 0) {
        ErreurSaisie(Tempo);
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- MIDI set-up

TFMidiSetup::TFMidiSetup(cMidi &midi, const std::string &soundFont, QWidget *parent)
    : QDialog(parent), Midi(midi), PeripheriqueDepart(midi.Ports[1].Peripherique)
{
    setObjectName("TFMidiSetup");
    // Nothing plays and no port stays open while devices change.
    Midi.FermerPorts();
    const QString aucun = VersQt(Midi.TexteAucunPort);
    auto *info = new QLabel(
        TexteSection(SectionSetup, 7,
                     "Use the option \"Limit pitch variations\" if the bend or slide effects sound "
                     "wrong. Basic sound cards don't support pitch variations higher than 1 tone."),
        this);
    info->setObjectName("LB_Info");
    info->setWordWrap(true);
    auto *grille = new QGridLayout;
    auto entete = [&](const char *nom, int ligne, const char *defaut, int col) {
        auto *l = new QLabel(TexteSection(SectionSetup, ligne, defaut), this);
        l->setObjectName(nom);
        grille->addWidget(l, 0, col);
    };
    entete("LB_Port", 2, "Port", 0);
    entete("LB_Peripherique", 3, "Output device", 1);
    entete("LB_Patch", 4, "Instrument list", 2);
    for (int n = 1; n <= 4; ++n) {
        const int i = n - 1;
        grille->addWidget(new QLabel(QString::number(n), this), n, 0, Qt::AlignCenter);
        Peripheriques[i] = new QComboBox(this);
        Peripheriques[i]->setObjectName(QString("CB_Peripherique%1").arg(n));
        // Entry 0 means no device, so combo index = device index + 1; a stored -1 maps to 0 and
        // larger values are clamped to the list, e.g. device 2 shows at index 3.
        Peripheriques[i]->addItem(aucun);
        for (const std::string &d : Midi.NomsPeripheriques)
            Peripheriques[i]->addItem(QString::fromUtf8(d.c_str()));
        Peripheriques[i]->setCurrentIndex(
            std::clamp(Midi.Ports[n].Peripherique + 1, 0, Peripheriques[i]->count() - 1));
        Patchs[i] = new QComboBox(this);
        Patchs[i]->setObjectName(QString("CB_Patch%1").arg(n));
        Patchs[i]->addItem(aucun);
        // The patch is matched by name and stays at 0 (none) when no name matches; with duplicate
        // names the last match wins.
        int choisi = 0;
        for (std::size_t k = 0; k < Midi.NomsPatchs.size(); ++k) {
            Patchs[i]->addItem(VersQt(Midi.NomsPatchs[k]));
            if (Midi.NomsPatchs[k] == Midi.Ports[n].Patch.Nom)
                choisi = static_cast<int>(k) + 1;
        }
        Patchs[i]->setCurrentIndex(choisi);
        LimitBend[i] = new QCheckBox(TexteSection(SectionSetup, 5, "Limit pitch variations"), this);
        LimitBend[i]->setObjectName(QString("CB_LimitBend%1").arg(n));
        LimitBend[i]->setChecked(Midi.Gen.Options.LimitBend[n]);
        Tests[i] = new QPushButton(TexteSection(SectionSetup, 6, "Test"), this);
        Tests[i]->setObjectName(QString("BT_Tester%1").arg(n));
        // Not auto-default, so focusing a Test button does not make Return start a test instead of
        // closing the dialog.
        Tests[i]->setAutoDefault(false);
        Tests[i]->setToolTip(TexteSection(SectionSetup, 9, "Play a sample with this output"));
        // The port number is captured 1-based; Tester converts it back to an array index.
        connect(Tests[i], &QPushButton::clicked, this, [this, n] { Tester(n); });
        grille->addWidget(Peripheriques[i], n, 1);
        grille->addWidget(Patchs[i], n, 2);
        grille->addWidget(LimitBend[i], n, 3);
        grille->addWidget(Tests[i], n, 4);
    }
    auto *sf = new QHBoxLayout;
    auto *lsf = new QLabel(TexteSection(SectionSetup, 10, "SoundFont of the built-in synthesizer"),
                           this);
    lsf->setObjectName("LB_SoundFont");
    SoundFont = new QLineEdit(QString::fromUtf8(soundFont.c_str()), this);
    SoundFont->setObjectName("Edit_SoundFont");
    // An empty field stands for the default sound font.
    SoundFont->setPlaceholderText(QStringLiteral("(default)"));
    auto *parcourir = new QPushButton(TexteSection(SectionSetup, 11, "Browse..."), this);
    parcourir->setObjectName("BT_Parcourir");
    parcourir->setAutoDefault(false);
    connect(parcourir, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), SoundFont->text(),
                                                       "SoundFont (*.sf2 *.sf3)");
        // A cancelled file dialog returns an empty string, which keeps the current text.
        if (!f.isEmpty())
            SoundFont->setText(f);
    });
    sf->addWidget(lsf);
    sf->addWidget(SoundFont, 1);
    sf->addWidget(parcourir);
    auto *v = new QVBoxLayout(this);
    v->addWidget(info);
    v->addLayout(grille);
    v->addLayout(sf);
    v->addWidget(BoutonsDialogue(this));
    AppliquerTextesFenetre(this, PositionsDialogue({SectionSetup}), true);
    setWindowTitle(TexteSection(SectionSetup, 1, "MIDI Setup"));
}

std::string TFMidiSetup::SoundFontChoisie() const
{
    // Surrounding spaces are dropped so a blank field yields an empty string.
    return SoundFont->text().trimmed().toUtf8().toStdString();
}

int TFMidiSetup::VerifierDoublons()
{
    // Indices are combo positions, where 0 means no device.
    std::array<int, 4> indices{};
    for (int i = 0; i < 4; ++i)
        indices[i] = Peripheriques[i]->currentIndex();
    const int port = PortPeripheriqueDouble(indices);
    // A positive result is the 1-based port that repeats a device; the error is shown and the
    // focus moved to that port's combo box.
    if (port > 0) {
        MyMsg(Traduction("Dlg-Erreur"),
              DepuisQt(TexteSection(SectionSetup, 8,
                                    "The same output device is chosen for two ports.")),
              MsgErreur, DefOK, BtOK);
        Peripheriques[port - 1]->setFocus();
    }
    return port;
}

void TFMidiSetup::Tester(int port)
{
    if (VerifierDoublons() > 0)
        return;
    // Marks that an output was opened so reject knows to restore port 1.
    Teste = true;
    // Combo index 0 becomes device -1, that is, no device.
    Midi.TesterSortie(Peripheriques[port - 1]->currentIndex() - 1);
}

void TFMidiSetup::accept()
{
    if (VerifierDoublons() > 0)
        return;
    // Ports are closed before the new devices are chosen, so each port is reopened with its new
    // setting.
    Midi.FermerPorts();
    for (int n = 1; n <= 4; ++n) {
        const int i = n - 1;
        Midi.ChoisirPeripherique(n, Peripheriques[i]->currentIndex() - 1);
        const int k = Patchs[i]->currentIndex();
        // Combo index 0 or one past the list gives an empty patch name; otherwise index k maps to
        // NomsPatchs[k-1].
        Midi.Ports[n].Patch.Nom =
            k > 0 && k <= static_cast<int>(Midi.NomsPatchs.size()) ? Midi.NomsPatchs[k - 1] : "";
        // Loading is attempted for each port, with translated messages for a missing patch or a
        // patch file not found.
        Midi.Ports[n].Patch.Charger(Traduction("Gene-AucunPatch"),
                                    Traduction("Gene-FichierPatchNonTrouve"));
        Midi.Gen.Options.LimitBend[n] = LimitBend[i]->isChecked();
    }
    QDialog::accept();
}

void TFMidiSetup::reject()
{
    Midi.FermerPorts();
    // Only port 1 is put back to its starting device, and only after a test changed the output.
    if (Teste)
        Midi.ChoisirPeripherique(1, PeripheriqueDepart);
    QDialog::reject();
}

// ---------------------------------------------------------------- drum kit

TFBatterie::TFBatterie(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("TFBatterie");
    setModal(false);
    Liste = new QListWidget(this);
    Liste->setObjectName("LB_Percussions");
    // Four columns: the list flows top to bottom and wraps.
    Liste->setFlow(QListView::TopToBottom);
    Liste->setWrapping(true);
    Liste->setResizeMode(QListView::Adjust);
    Liste->setUniformItemSizes(true);
    for (int k = PremiereCleBatterie; k <= DerniereCleBatterie; ++k) {
        auto *i = new QListWidgetItem(VersQt(EntreePercussion(k)), Liste);
        // Each item stores its key number in UserRole; the handlers pass that key, not the row.
        i->setData(Qt::UserRole, k);
    }
    connect(Liste, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) {
        if (Jouer)
            Jouer(i->data(Qt::UserRole).toInt());
    });
    connect(Liste, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *i) {
        if (Saisir)
            Saisir(i->data(Qt::UserRole).toInt());
    });
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(Liste);
    setWindowTitle(QStringLiteral("Assistant percussions"));
    AppliquerTextesFenetre(this, PositionsDialogue({SectionBatterie}), true);
    // Columns wide enough for the longest name: four of them hold the 61 keys.
    const int rangees = (DerniereCleBatterie - PremiereCleBatterie + 1 + 3) / 4;
    int largeur = 0;
    for (int i = 0; i < Liste->count(); ++i)
        largeur = std::max(largeur, Liste->fontMetrics().horizontalAdvance(Liste->item(i)->text()));
    const int hauteur = Liste->fontMetrics().height() + 4;
    // Cells are the widest name plus 16 pixels and the font height plus 4, so every column has the
    // same size.
    Liste->setGridSize(QSize(largeur + 16, hauteur));
    Liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With scroll bars off, the window is sized to show four columns of that many rows plus
    // margins.
    resize(4 * (largeur + 16) + 24, rangees * hauteur + 32);
}

void TFBatterie::keyPressEvent(QKeyEvent *e)
{
    // Return or Enter enters the current key and is consumed, so QDialog never handles it; without
    // a current item the key goes to QDialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Liste->currentItem()) {
        if (Saisir)
            Saisir(Liste->currentItem()->data(Qt::UserRole).toInt());
        return;
    }
    QDialog::keyPressEvent(e);
}
