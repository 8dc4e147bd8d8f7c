/*
 * Builds three track dialogs: one that picks a new track's kind and position, one for a guitar
 * track's properties, and one for a drum track's properties. The two property dialogs edit a
 * working copy V of rProprietesPiste. Widget signals write straight into V, and Actualiser
 * repaints the widgets from V. accept reads the remaining text fields back into V. Colour changes
 * go to the Apercu callback as soon as they are made, and reject sends the starting colour back.
 * When a dialog is built with annuler false, reject does nothing, so only OK can close it.
 */
#include "app/ui/DlgPistes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/uDialogues.h"
#include "app/ui/uSpinRepetition.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "config/ui/uTexteUI.h"
#include "config/uTextesFenetres.h"

namespace {
constexpr const char *SectionProp = "DLG_PROP_000";

// Makes a label from Latin-1 text with an object name. When pour is given, it becomes the label's
// buddy, so the label's mnemonic moves focus to that field.
QLabel *Etiquette(QWidget *parent, const char *nom, const char *texte, QWidget *pour = nullptr)
{
    auto *l = new QLabel(QString::fromLatin1(texte), parent);
    l->setObjectName(nom);
    if (pour)
        l->setBuddy(pour);
    return l;
}

// Read-only MIDI summary that shows port, channel and effects channel as plain numbers under
// captions from SectionProp.
QGroupBox *GroupeSortie(QWidget *parent, rSortiePiste s)
{
    auto *g = new QGroupBox("MIDI", parent);
    g->setObjectName("GB_MIDI");
    auto *f = new QFormLayout(g);
    // The drum dialog's section has no channel texts: both take them from here.
    const struct {
        const char *Nom;
        int Ligne;
        const char *Defaut;
        int Valeur;
    } lignes[] = {{"LB_Port", 7, "Port", s.Port},
                  {"LB_Canal", 8, "Channel", s.Canal},
                  {"LB_CanalEffets", 9, "Channel for effects", s.CanalEffets}};
    for (const auto &x : lignes) {
        auto *l = new QLabel(TexteSection(SectionProp, x.Ligne, x.Defaut), g);
        l->setObjectName(x.Nom);
        f->addRow(l, new QLabel(QString::number(x.Valeur), g));
    }
    // A track with port 0 or lower has no output to show, so the whole group is hidden.
    g->setVisible(s.Port > 0);
    return g;
}

// autoDefault is off so that Enter in the dialog goes to the default OK button and does not open
// the colour chooser.
QPushButton *BoutonCouleur(QWidget *parent, int couleur)
{
    auto *b = new QPushButton(parent);
    b->setObjectName("BT_Couleur");
    b->setAutoDefault(false);
    PeindreBoutonCouleur(b, couleur);
    return b;
}
} // namespace

// ---------------------------------------------------------------- add

TFAjoutPiste::TFAjoutPiste(QWidget *parent) : QDialog(parent)
{
    // A dialog with two exclusive choices. The caller reads them after exec through Batterie and
    // Place.
    setObjectName("TFAjoutPiste");
    setWindowTitle("Add a Track");
    auto radio = [](QWidget *g, const char *nom, const char *texte) {
        auto *r = new QRadioButton(QString::fromLatin1(texte), g);
        r->setObjectName(nom);
        g->layout()->addWidget(r);
        return r;
    };
    auto *type = new QGroupBox("Type", this);
    type->setObjectName("GB_Type");
    new QVBoxLayout(type);
    Guitare = radio(type, "RB_Guitare", "Guitar");
    Percussions = radio(type, "RB_Batterie", "Drums");
    // Guitar and "after the current track" are the preselected answers.
    Guitare->setChecked(true);
    auto *place = new QGroupBox("Position", this);
    place->setObjectName("GB_Position");
    new QVBoxLayout(place);
    Premiere = radio(place, "RB_Premiere", "First");
    Derniere = radio(place, "RB_Derniere", "Last");
    Avant = radio(place, "RB_Avant", "Before the current track");
    Apres = radio(place, "RB_Apres", "After the current track");
    Apres->setChecked(true);
    auto *h = new QHBoxLayout;
    h->addWidget(type);
    h->addWidget(place);
    auto *v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addWidget(BoutonsDialogue(this));
    AppliquerTextesFenetre(this, PositionsDialogue({"DLG300_ADD_TRACK_000"}), true);
}

bool TFAjoutPiste::Batterie() const { return Percussions->isChecked(); }

// Tests the buttons in order, and Apres is the answer when none of the first three is checked.
ePlacePiste TFAjoutPiste::Place() const
{
    return Premiere->isChecked() ? ePlacePiste::Premiere
           : Derniere->isChecked() ? ePlacePiste::Derniere
           : Avant->isChecked()    ? ePlacePiste::Avant
                                   : ePlacePiste::Apres;
}

// ---------------------------------------------------------------- guitar track

TFProprietesPiste::TFProprietesPiste(const rProprietesPiste &v, rSortiePiste sortie, bool annuler,
                                     QWidget *parent)
    : QDialog(parent), V(v), CouleurDepart(v.Couleur), AvecAnnuler(annuler)
{
    // CouleurDepart keeps the colour at opening so that reject can undo a previewed change.
    // AvecAnnuler decides whether reject may close the dialog.
    setObjectName("TFProprietesPiste");
    setWindowTitle("Track Properties");
    Nom = new QLineEdit(VersQt(v.Nom), this);
    Nom->setObjectName("Edit_Nom");
    Nom->setMaxLength(CapNomPiste);
    Couleur = BoutonCouleur(this, v.Couleur);
    // Opens the chooser on V's current colour. An invalid QColor comes back when nothing was
    // chosen, and it leaves V and the preview untouched.
    connect(Couleur, &QPushButton::clicked, this, [this] {
        const QColor c = ChoixCouleur()(VersCouleurQt(V.Couleur), this);
        if (c.isValid())
            ChoisirCouleur(DepuisCouleurQt(c));
    });

    // Items are added in the order of PresetsAccordage, so combo index i is preset t[i] in
    // ChoisirPreset.
    Presets = new QComboBox(this);
    Presets->setObjectName("CB_Presets");
    for (const rPresetAccordage &p : PresetsAccordage())
        Presets->addItem(QString::fromLatin1(p.Nom));
    // activated fires only on a user choice, so Actualiser's setCurrentIndex does not loop back
    // into ChoisirPreset.
    connect(Presets, &QComboBox::activated, this, &TFProprietesPiste::ChoisirPreset);

    // Allowed range is 4 strings to MaxCordes, and the value comes from V. A change goes through
    // ChangerNbCordes, which resets the tuning.
    NbCordes = new TSpinRepetition(4, MaxCordes, v.NbCordes, this);
    NbCordes->setObjectName("Edit_NbCordes");
    NbCordes->AccepterSaisie("[4-6]?", 1);
    NbCordes->ChoisirLargeur(2);
    connect(NbCordes, &TSpinRepetition::ValeurChangee, this, &TFProprietesPiste::ChangerNbCordes);
    Douze = new QCheckBox("12-string guitar", this);
    Douze->setObjectName("CB_Douze");
    // These flags go straight into V. Actualiser only enables the boxes for 6 or 5 strings.
    connect(Douze, &QCheckBox::toggled, this, [this](bool c) { V.DouzeCordes = c; });
    Banjo = new QCheckBox("5-string banjo", this);
    Banjo->setObjectName("CB_Banjo5");
    connect(Banjo, &QCheckBox::toggled, this, [this](bool c) { V.Banjo5 = c; });

    auto *accordage = new QGroupBox("Tuning", this);
    accordage->setObjectName("LB_Accordage");
    auto *grille = new QGridLayout(accordage);
    grille->addWidget(Etiquette(accordage, "LB_Corde", "String"), 0, 0);
    grille->addWidget(Etiquette(accordage, "LB_Note", "Note"), 0, 1);
    const QIcon ecoute = style()->standardIcon(QStyle::SP_MediaVolume);
    // Every row up to MaxCordes is built once. Actualiser hides the rows past V.NbCordes instead
    // of rebuilding the grid. Row 0 holds the headers, so string s sits on grid row s+1.
    for (int s = 0; s < MaxCordes; ++s) {
        NumCorde[s] = new QLabel(QString::number(s + 1), accordage);
        // Pitch range 0 to 119, the same bounds that ChangerHauteur and DeplacerTout clamp to.
        // Each value is shown through NomHauteur.
        Hauteurs[s] = new TSpinRepetition(0, 119, 0, accordage);
        Hauteurs[s]->setObjectName(QString("Edit_Hauteur%1").arg(s + 1));
        Hauteurs[s]->ChoisirLargeur(4);
        Hauteurs[s]->ChoisirFormat([](int h) { return QString::fromLatin1(NomHauteur(h).c_str()); });
        connect(Hauteurs[s], &TSpinRepetition::ValeurChangee, this,
                [this, s](int h) { ChangerHauteur(s + 1, h); });
        EcouterCorde[s] = new QToolButton(accordage);
        EcouterCorde[s]->setObjectName(QString("BT_Ecouter%1").arg(s + 1));
        EcouterCorde[s]->setIcon(ecoute);
        EcouterCorde[s]->setToolTip(TexteSection(SectionProp, 27, "Listen to the open string"));
        // Listening lasts while the button is held: pressed starts it and released stops both
        // timers.
        connect(EcouterCorde[s], &QToolButton::pressed, this, [this, s] { DebutEcoute(s + 1); });
        connect(EcouterCorde[s], &QToolButton::released, this, &TFProprietesPiste::FinEcoute);
        grille->addWidget(NumCorde[s], s + 1, 0);
        grille->addWidget(Hauteurs[s], s + 1, 1);
        grille->addWidget(EcouterCorde[s], s + 1, 2);
    }
    // Both repeat buttons go through DeplacerTout. Descendre negates the step count n, so one
    // press of either moves every string by n semitones.
    Monter = new TBoutonRepete(accordage);
    Monter->setObjectName("BT_Monter");
    Monter->setArrowType(Qt::UpArrow);
    Monter->setToolTip("Raise every string by a semitone");
    Descendre = new TBoutonRepete(accordage);
    Descendre->setObjectName("BT_Descendre");
    Descendre->setArrowType(Qt::DownArrow);
    Descendre->setToolTip("Lower every string by a semitone");
    connect(Monter, &TBoutonRepete::Pas, this, [this](int n) { DeplacerTout(n); });
    connect(Descendre, &TBoutonRepete::Pas, this, [this](int n) { DeplacerTout(-n); });
    EcouterTout = new QToolButton(accordage);
    EcouterTout->setObjectName("BT_EcouterTout");
    EcouterTout->setIcon(ecoute);
    EcouterTout->setToolTip(TexteSection(SectionProp, 28, "Listen to every string"));
    // String number 0 stands for every string in turn.
    connect(EcouterTout, &QToolButton::pressed, this, [this] { DebutEcoute(0); });
    connect(EcouterTout, &QToolButton::released, this, &TFProprietesPiste::FinEcoute);
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(Monter);
    boutons->addWidget(Descendre);
    boutons->addStretch();
    boutons->addWidget(EcouterTout);
    // The row of shift and listen buttons goes under the last string row and spans the three
    // columns. Column 3's stretch takes any spare width.
    grille->addLayout(boutons, MaxCordes + 1, 0, 1, 3);
    grille->setColumnStretch(3, 1);

    // Fret range 3 to 30. accept checks the typed text against the same bounds.
    NbFrets = new TSpinRepetition(3, 30, v.NbFrets, this, CadenceRapide);
    NbFrets->setObjectName("Edit_NbFrets");
    NbFrets->AccepterSaisie("\\d{0,2}", 2);
    NbFrets->ChoisirLargeur(3);
    NbFrets->Champ()->setText(QString::number(v.NbFrets)); // shown as stored, even out of range
    // Capo range 0 to 12. Like the frets, the field shows the stored value as written.
    Capo = new TSpinRepetition(0, 12, v.Capo, this, CadenceRapide);
    Capo->setObjectName("Edit_Capo");
    Capo->AccepterSaisie("\\d{0,2}", 2);
    Capo->ChoisirLargeur(3);
    Capo->Champ()->setText(QString::number(v.Capo));

    auto *haut = new QFormLayout;
    haut->addRow(Etiquette(this, "LB_Nom", "Name", Nom), Nom);
    haut->addRow(Etiquette(this, "LB_Couleur", "Colour", Couleur), Couleur);
    haut->addRow(Etiquette(this, "GB_Accordages", "Preset tunings", Presets), Presets);
    auto *cordes = new QHBoxLayout;
    cordes->addWidget(NbCordes);
    cordes->addWidget(Douze);
    cordes->addWidget(Banjo);
    cordes->addStretch();
    // The buddy is the inner field, so the mnemonic puts the caret where the count is typed.
    haut->addRow(Etiquette(this, "LB_NbCordes", "Number of strings", NbCordes->Champ()), cordes);
    auto *bas = new QFormLayout;
    bas->addRow(Etiquette(this, "LB_NbFrets", "Number of frets", NbFrets->Champ()), NbFrets);
    bas->addRow(Etiquette(this, "LB_Capo", "Capo", Capo->Champ()), Capo);
    auto *v2 = new QVBoxLayout(this);
    v2->addLayout(haut);
    v2->addWidget(accordage);
    v2->addLayout(bas);
    v2->addWidget(GroupeSortie(this, sortie));
    v2->addWidget(BoutonsDialogue(this, annuler));
    AppliquerTextesFenetre(this, PositionsDialogue({SectionProp}), true);

    Sequence.setInterval(500); // a quarter note at 120
    connect(&Sequence, &QTimer::timeout, this, &TFProprietesPiste::JouerSuivante);
    // Repetition fires while a listen button is still held. With "every string" held it restarts
    // the sequence from string 1. Otherwise it replays each held string with the current V.
    connect(&Repetition, &QTimer::timeout, this, [this] {
        if (EcouterTout->isDown()) {
            CordeSuivante = 1;
            Sequence.start();
            JouerSuivante();
        } else {
            for (int s = 0; s < MaxCordes; ++s)
                if (EcouterCorde[s]->isDown() && Ecouter)
                    Ecouter(V, s + 1);
        }
    });
    // The boxes are set after their toggled signals are connected, then Actualiser fills every
    // other field from V.
    Douze->setChecked(v.DouzeCordes);
    Banjo->setChecked(v.Banjo5);
    Actualiser();
}

// Repaints everything from V. As an example, with V.NbCordes 4 only rows 1 to 4 are shown and
// filled. The preset combo jumps to the matching preset, the 12-string box is enabled only for 6
// strings, and the banjo box only for 5.
void TFProprietesPiste::Actualiser()
{
    NbCordes->ChoisirValeur(V.NbCordes);
    for (int s = 0; s < MaxCordes; ++s) {
        const bool visible = s < V.NbCordes;
        NumCorde[s]->setVisible(visible);
        Hauteurs[s]->setVisible(visible);
        EcouterCorde[s]->setVisible(visible);
        if (visible)
            Hauteurs[s]->ChoisirValeur(V.Accordage[s]);
    }
    Presets->setCurrentIndex(PresetCorrespondant(V.NbCordes, V.Accordage));
    Douze->setEnabled(V.NbCordes == 6);
    Banjo->setEnabled(V.NbCordes == 5);
    Douze->setChecked(V.DouzeCordes);
    Banjo->setChecked(V.Banjo5);
}

// Ignores counts outside 4 to MaxCordes. Any accepted count replaces the tuning with that count's
// default and clears the banjo flag. It also clears the 12-string flag unless the count is 6, and
// it applies the count's default colour, which also updates the preview.
void TFProprietesPiste::ChangerNbCordes(int n)
{
    if (n < 4 || n > MaxCordes)
        return;
    V.NbCordes = n;
    V.Accordage = AccordageParDefaut(n);
    V.Banjo5 = false;
    if (n != 6)
        V.DouzeCordes = false;
    ChoisirCouleur(CouleurParDefaut(n));
    Actualiser();
}

// Index -1 (no item) or a stale index is ignored. A preset sets the count, the pitches and the
// banjo flag, but it keeps the colour as it is, unlike a change of count.
void TFProprietesPiste::ChoisirPreset(int i)
{
    const auto &t = PresetsAccordage();
    if (i < 0 || i >= static_cast<int>(t.size()))
        return;
    V.NbCordes = t[i].NbCordes;
    V.Accordage = t[i].Hauteurs;
    V.Banjo5 = PresetBanjo(t[i]);
    if (V.NbCordes != 6)
        V.DouzeCordes = false;
    Actualiser();
}

// corde is 1-based. Strings past V.NbCordes are ignored, and the pitch is clamped to 0 to 119.
void TFProprietesPiste::ChangerHauteur(int corde, int hauteur)
{
    if (corde < 1 || corde > V.NbCordes)
        return;
    V.Accordage[corde - 1] = std::clamp(hauteur, 0, 119);
    Actualiser();
}

// Each string is clamped on its own, so at the edges the intervals change: with strings at 118 and
// 100, +3 gives 119 and 103.
void TFProprietesPiste::DeplacerTout(int demiTons)
{
    for (int s = 0; s < V.NbCordes; ++s)
        V.Accordage[s] = std::clamp(V.Accordage[s] + demiTons, 0, 119);
    Actualiser();
}

void TFProprietesPiste::ChoisirCouleur(int couleur)
{
    V.Couleur = couleur;
    PeindreBoutonCouleur(Couleur, couleur);
    if (Apercu)
        Apercu(couleur);
}

// For every string, string 1 plays at once and Sequence plays the rest every 500 ms. With 6
// strings, string 6 sounds at 2500 ms, the tick at 3000 ms stops the sequence, and Repetition at
// 3500 ms starts it again. A single string replays every 2000 ms while it is held.
void TFProprietesPiste::DebutEcoute(int corde)
{
    if (corde == 0) {
        CordeSuivante = 1;
        Sequence.start();
        JouerSuivante(); // the first string at once
        Repetition.start(V.NbCordes * 500 + 500);
    } else {
        if (Ecouter)
            Ecouter(V, corde);
        Repetition.start(2000);
    }
}

// One string per Sequence tick. The tick after the last string stops the timer.
void TFProprietesPiste::JouerSuivante()
{
    if (CordeSuivante > V.NbCordes) {
        Sequence.stop();
        return;
    }
    if (Ecouter)
        Ecouter(V, CordeSuivante);
    ++CordeSuivante;
}

void TFProprietesPiste::FinEcoute()
{
    Repetition.stop();
    Sequence.stop();
}

// Frets and capo are read from the typed text. A value that cannot be read or is out of range
// keeps the dialog open with the error on that field. Listening stops before closing. The name is
// cut to CapNomPiste, and all other fields are already live in V.
void TFProprietesPiste::accept()
{
    int frets = 0, capo = 0;
    if (!NbFrets->LireSaisie(frets) || frets < 3 || frets > 30) {
        ErreurSaisie(NbFrets->Champ());
        return;
    }
    if (!Capo->LireSaisie(capo) || capo < 0 || capo > 12) {
        ErreurSaisie(Capo->Champ());
        return;
    }
    FinEcoute();
    V.Nom = Couper(DepuisQt(Nom->text()), CapNomPiste);
    V.NbFrets = frets;
    V.Capo = capo;
    QDialog::accept();
}

void TFProprietesPiste::reject()
{
    if (!AvecAnnuler)
        return; // a track being added gets its properties: only OK closes
    FinEcoute();
    // The preview is sent back to the starting colour only if it was changed.
    if (Apercu && V.Couleur != CouleurDepart)
        Apercu(CouleurDepart);
    QDialog::reject();
}

// ---------------------------------------------------------------- drum track

TFProprietesBatterie::TFProprietesBatterie(const rProprietesPiste &v, rSortiePiste sortie,
                                           bool annuler, QWidget *parent)
    : QDialog(parent), V(v), CouleurDepart(v.Couleur), AvecAnnuler(annuler)
{
    // A smaller version of the guitar dialog that edits only the name and the colour, with the
    // same preview and cancel rules.
    setObjectName("TFProprietesBatterie");
    setWindowTitle("Drum Track Properties");
    Nom = new QLineEdit(VersQt(v.Nom), this);
    Nom->setObjectName("Edit_Nom");
    Nom->setMaxLength(CapNomPiste);
    Couleur = BoutonCouleur(this, v.Couleur);
    connect(Couleur, &QPushButton::clicked, this, [this] {
        const QColor c = ChoixCouleur()(VersCouleurQt(V.Couleur), this);
        if (c.isValid())
            ChoisirCouleur(DepuisCouleurQt(c));
    });
    auto *f = new QFormLayout;
    f->addRow(Etiquette(this, "LB_Nom", "Name", Nom), Nom);
    f->addRow(new QLabel(TexteSection(SectionProp, 6, "Colour"), this), Couleur);
    auto *v2 = new QVBoxLayout(this);
    v2->addLayout(f);
    v2->addWidget(GroupeSortie(this, sortie));
    v2->addWidget(BoutonsDialogue(this, annuler));
    AppliquerTextesFenetre(this, PositionsDialogue({"DLG300_TRACK_INFO_000"}), true);
    // Fixed width of 340, with the height taken from the layout's size hint.
    resize(340, sizeHint().height());
}

void TFProprietesBatterie::ChoisirCouleur(int couleur)
{
    V.Couleur = couleur;
    PeindreBoutonCouleur(Couleur, couleur);
    if (Apercu)
        Apercu(couleur);
}

void TFProprietesBatterie::accept()
{
    // Only the name is read back here: the colour already went into V when it was chosen.
    V.Nom = Couper(DepuisQt(Nom->text()), CapNomPiste);
    QDialog::accept();
}

void TFProprietesBatterie::reject()
{
    if (!AvecAnnuler)
        return;
    if (Apercu && V.Couleur != CouleurDepart)
        Apercu(CouleurDepart);
    QDialog::reject();
}
