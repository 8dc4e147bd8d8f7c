// The effect editors through the real main window, offscreen: what OK, Clear and Cancel leave
// on the beat and whether the score is marked modified; the command states at the cursor; the
// tuplet tool button; the toolbar pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <QPixmapCache>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <QToolBar>
#include <QToolButton>

#include "app/uCommandes.h"
#include "app/ui/DlgEffetBend.h"
#include "app/ui/DlgEffetBrush.h"
#include "app/ui/DlgEffetGraceNote.h"
#include "app/ui/uIconesOutils.h"
#include "config/ui/DlgMyMsg.h"
#include "config/uConfig.h"
#include "config/uPatch.h"
#include "playback/uPeripheriques.h"
#include "playback/ui/uLectureUI.h"
#include "support/ui/FenetreTest.h"

namespace {
// Every port records instead of sounding; set before the first window lists its devices.
const bool CaptureActive = [] {
    // Built at namespace scope, so the variable is set before main runs and before any window
    // exists; the last argument 1 replaces a value the environment may already hold, so every run
    // records into this same file in the temporary directory.
    static const std::string chemin =
        (std::filesystem::temp_directory_path() / "plectorium-test-capture-effets.txt").string();
    setenv("PLECTORIUM_MIDI_CAPTURE", chemin.c_str(), 1);
    return true;
}();

// Messages recorded so far whose status byte (after the time and port) starts with `statut`.
int Messages(char statut)
{
    // Counts captured lines. The status field starts after the second comma: in a line "12,0,90
    // …", v is the comma at index 4 and l[5] is '9'. A line with fewer than two commas gives npos
    // and is skipped, and tolower lets 'E' count for 'e'.
    int n = 0;
    for (const std::string &l : JournalEnvironnement()->Lignes()) {
        const auto v = l.find(',', l.find(',') + 1);
        if (v != std::string::npos && v + 1 < l.size() && std::tolower(l[v + 1]) == statut)
            ++n;
    }
    return n;
}

// findChild searches the dialog's children recursively by object name, so the buttons are reached
// wherever the dialog's layout places them.
QPushButton *Bouton(QWidget *w, const char *nom) { return w->findChild<QPushButton *>(nom); }
void Ok(QWidget *w) { Bouton(w, "OK")->click(); }
void Annuler(QWidget *w) { Bouton(w, "Cancel")->click(); }

class Effets : public FenetreTest {
protected:
    // The score is the window's own, so every check below reads what the editors really wrote.
    cPartition &P() { return f->Partition(); }
    // Beat 1 of measure 1 holds fret 5 on string 2 (dynamic mf), the cursor on it; the score
    // counts as saved.
    void SetUp() override
    {
        // The base fixture builds the window first; the beat is changed afterwards and the window
        // is refreshed to match it.
        FenetreTest::SetUp();
        cAccord *a = P().MesurePisteDe(1, 1)->PremierAccord;
        // Etat 1 here, against Etat 2 with ViderNotes in the rest tests below, is what gives the
        // beat its note.
        a->Etat = 1;
        a->Notes[2]->Type = 1;
        a->Notes[2]->Case = 5;
        a->Notes[2]->Nuance = 5;
        // The cursor is placed again after its string number changes, and A() and N() then read
        // the beat and the note through it.
        P().Curseur.NumCorde = 2;
        P().PlacerCurseur(P().Curseur);
        // Cleared after the edits above, so each test's Modifie checks see only what its own
        // editor or command did.
        P().Modifie = false;
        f->Actualiser(true);
    }

public:
    // Public because the Pose lambdas of the Enter/Escape test take an Effets& and call A() and
    // N() from outside the class.
    cAccord &A() { return *P().Curseur.Accord; }
    cNote &N() { return *P().Curseur.Note; }

protected:
    // The watch is armed before Executer, because the editor runs modally inside that call and the
    // action must run on it there. After pending events are processed, the returned flag says
    // whether a dialog of that class came up for the action.
    bool Avec(const char *commande, const char *classe, std::function<void(QWidget *)> action)
    {
        auto fait = QuandDialogue(classe, std::move(action));
        f->Executer(commande);
        QApplication::processEvents();
        return *fait;
    }
};
} // namespace

// Shows the default bend put down by a plain OK, then shows that reopening on the note's bend and
// clicking Clear removes the effect.
TEST_F(Effets, BendOkPutsTheDefaultBendAndClearThenOkRemovesIt)
{
    ASSERT_TRUE(Avec("EffetNote_BendType", "TFEffetBend", Ok));
    ASSERT_TRUE(N().Effets && N().Effets->Bend);
    EXPECT_EQ(N().Effets->Bend->Type, 1);
    EXPECT_EQ(N().Effets->Bend->Valeur, 100);
    // The default bend has three shape points.
    EXPECT_EQ(N().Effets->Bend->NbFormes(), 3);
    EXPECT_TRUE(P().Modifie);
    EXPECT_TRUE(f->Action("EffetNote_BendType")->isChecked());

    // Reset so the second Modifie check sees only the Clear.
    P().Modifie = false;
    ASSERT_TRUE(Avec("EffetNote_BendType", "TFEffetBend", [](QWidget *w) {
        auto *d = static_cast<TFEffetBend *>(w);
        EXPECT_EQ(d->Editeur.Type, 1) << "opens on the note's bend";
        Bouton(w, "Clear")->click();
        Ok(w);
    }));
    // With no other effect on the note, clearing the bend leaves no effect block at all rather
    // than an empty one.
    EXPECT_EQ(N().Effets, nullptr);
    EXPECT_TRUE(P().Modifie);
    EXPECT_FALSE(f->Action("EffetNote_BendType")->isChecked());
}

// Preset button 2 and value row 10 are stored as Type 2 and Valeur 50, and the right click is
// merged into the preset's points in position order.
TEST_F(Effets, BendPresetAndAmplitudeChosenInTheEditor)
{
    ASSERT_TRUE(Avec("EffetNote_BendType", "TFEffetBend", [](QWidget *w) {
        auto *d = static_cast<TFEffetBend *>(w);
        d->Presets->button(2)->click();                       // Bend/Release
        d->ValueList->setCurrentRow(10);                      // a semitone
        // A right click at position 20 (x 110), height 50 (y 110) adds a point with vibrato.
        QTest::mouseClick(d->Grille, Qt::RightButton, Qt::NoModifier, QPoint(110, 110));
        Ok(w);
    }));
    ASSERT_TRUE(N().Effets && N().Effets->Bend);
    const cEffet_Bend &b = *N().Effets->Bend;
    EXPECT_EQ(b.Type, 2);
    EXPECT_EQ(b.Valeur, 50);
    std::vector<std::tuple<int, int, int>> points;
    for (const cEffet_Forme *p = b.PremiereForme; p; p = p->Suivante)
        points.emplace_back(p->Position, p->Hauteur, p->Vibrato);
    // The preset's points sit at 0, 15, 30, 45 and 60, and the clicked point with vibrato 1 is
    // slotted between 15 and 30 at position 20, keeping height 50.
    EXPECT_EQ(points, (std::vector<std::tuple<int, int, int>>{
                          {0, 0, 0}, {15, 50, 0}, {20, 50, 1}, {30, 50, 0}, {45, 0, 0}, {60, 0, 0}}));
}

TEST_F(Effets, BendCancelLeavesTheNoteAndTheScoreUnchanged)
{
    // Cancel on a note without a bend must not create an effect block, nor mark the score.
    ASSERT_TRUE(Avec("EffetNote_BendType", "TFEffetBend", Annuler));
    EXPECT_EQ(N().Effets, nullptr);
    EXPECT_FALSE(P().Modifie);
}

TEST_F(Effets, BendBeyondOneToneOnALimitedPortWarnsInsteadOfPlaying)
{
    // A free-standing note and dialog, without the main window: the callback counts the plays
    // instead of sounding them, and the last argument true is what makes the port limited here.
    cNote n;
    n.Type = 1;
    int joue = 0;
    TFEffetBend d(n, 480, [&](const cEffet_Bend &) { ++joue; }, true);
    d.Editeur.ChoisirAmplitude(4); // 2 tones
    // Repondre counts the message boxes shown while it is active; one box and no play means the
    // two-tone bend was refused.
    tReponse r = Repondre();
    d.Ecouter();
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_EQ(joue, 0);
    // Marked finished before the second Ecouter, which must play without raising a box.
    r->Fini = true;
    // The full-amplitude choice passes on the limited port, as the play count of 1 shows.
    d.Editeur.ChoisirAmplitude(IndexAmplitudeFull);
    d.Ecouter();
    EXPECT_EQ(joue, 1);
    EXPECT_EQ(d.LB_Duree->text(), "Note duration = 1.000");
}

TEST_F(Effets, GraceNoteRefusesAFretBeyondTheTrackAndCancelRemovesTheNewOne)
{
    // The track gets 20 frets, so fret 21 typed below lies one beyond it.
    P().PisteNumero(1)->NbFrets = 20;
    bool refuse = false;
    ASSERT_TRUE(Avec("EffetNote_Appogiature", "TFEffetGraceNote", [&](QWidget *w) {
        auto *d = static_cast<TFEffetGraceNote *>(w);
        // Listening is turned off so the changes below do not sound; the next test shows this
        // state is saved to the configuration.
        d->BT_Ecouter->setChecked(false);
        // The editor opens on the beat's note: fret 5 and dynamic button 5, as set up.
        EXPECT_EQ(d->Edit_Case->text(), "5");
        EXPECT_TRUE(d->Nuances->button(5)->isChecked());
        d->Edit_Case->setText("21");
        // setText does not emit textEdited, which Qt sends only for edits by the user, so the
        // signal is raised by hand for the dialog to react as if the fret had been typed.
        emit d->Edit_Case->textEdited("21");
        tReponse r = Repondre();
        d->accept();
        QApplication::processEvents();
        // Refused means one box and the dialog still open after accept; the flag is read after the
        // dialog closes, since failing inside the lambda would leave the editor open.
        refuse = r->NbBoites == 1 && d->isVisible();
        r->Fini = true;
        EXPECT_EQ(N().Effets->Appogiature->Case, 21) << "written into the grace note at once";
        // Rejecting removes the grace note that the editor created, even though the fret was
        // already written into it.
        d->reject();
    }));
    EXPECT_TRUE(refuse);
    EXPECT_EQ(N().Effets, nullptr);
    EXPECT_FALSE(P().Modifie);
}

TEST_F(Effets, GraceNoteOkKeepsTheChoicesAndClearRemovesIt)
{
    // Each button id is stored as the grace note's value, and the dead-note box stores Case 255 in
    // place of fret 5.
    ASSERT_TRUE(Avec("EffetNote_Appogiature", "TFEffetGraceNote", [](QWidget *w) {
        auto *d = static_cast<TFEffetGraceNote *>(w);
        d->BT_Ecouter->setChecked(false);
        d->CB_Morte->click();
        d->Nuances->button(8)->click();
        d->Durees->button(3)->click();
        Ok(w);
    }));
    ASSERT_TRUE(N().Effets && N().Effets->Appogiature);
    EXPECT_EQ(N().Effets->Appogiature->Case, 255);
    EXPECT_EQ(N().Effets->Appogiature->Nuance, 8);
    EXPECT_EQ(N().Effets->Appogiature->Duree, 3);
    EXPECT_TRUE(P().Modifie);
    EXPECT_FALSE(Config->EcouterGraceNote) << "the listen state is kept";

    // Reset so that only the Clear below can mark the score.
    P().Modifie = false;
    ASSERT_TRUE(Avec("EffetNote_Appogiature", "TFEffetGraceNote",
                     [](QWidget *w) { Bouton(w, "Clear")->click(); }));
    EXPECT_EQ(N().Effets, nullptr);
    EXPECT_TRUE(P().Modifie);
}

TEST_F(Effets, CancelledBrushLeavesTheBeatUnchangedAndUnmodified)
{
    // EffetsCrees gives the beat an effect block, so a BrushDown exists before the BrushUp editor
    // opens on the same beat.
    A().EffetsCrees().BrushDown = 2;
    ASSERT_TRUE(Avec("EffetAccord_BrushUp", "TFEffetBrush", [&](QWidget *w) {
        auto *d = static_cast<TFEffetBrush *>(w);
        d->BT_Ecouter->setChecked(false);
        d->Durees->button(5)->click();
        // The editor writes the duration onto the beat while it is open; only Cancel puts the old
        // value back.
        EXPECT_EQ(A().Effets->BrushUp, 5) << "on the beat while the editor is open";
        Annuler(w);
    }));
    ASSERT_NE(A().Effets, nullptr);
    EXPECT_EQ(A().Effets->BrushUp, 0);
    EXPECT_EQ(A().Effets->BrushDown, 2) << "the other brush is not cleared by a cancel";
    EXPECT_FALSE(P().Modifie);
}

TEST_F(Effets, BrushOkRemembersTheDurationAndTheCommandClearsItAgain)
{
    ASSERT_TRUE(Avec("EffetAccord_BrushDown", "TFEffetBrush", [](QWidget *w) {
        auto *d = static_cast<TFEffetBrush *>(w);
        d->BT_Ecouter->setChecked(false);
        // Button 6 becomes both the beat's duration and the remembered Config->DerniereDureeBrush.
        d->Durees->button(6)->click();
        Ok(w);
    }));
    ASSERT_NE(A().Effets, nullptr);
    EXPECT_EQ(A().Effets->BrushDown, 6);
    EXPECT_EQ(Config->DerniereDureeBrush, 6);
    EXPECT_TRUE(f->Action("EffetAccord_BrushDown")->isChecked());
    // Set: the command clears it without an editor.
    f->Executer("EffetAccord_BrushDown");
    EXPECT_EQ(A().Effets, nullptr);
    // The next editor starts on the remembered duration.
    ASSERT_TRUE(Avec("EffetAccord_BrushUp", "TFEffetBrush", [](QWidget *w) {
        // The remembered duration also serves the other brush direction.
        EXPECT_TRUE(static_cast<TFEffetBrush *>(w)->Durees->button(6)->isChecked());
        Annuler(w);
    }));
}

TEST_F(Effets, StrokeOfVibratoOpensOnOneRefusesZeroAndStoresHundredths)
{
    // With an effect block present but no stroke stored, the field shows 1.
    A().EffetsCrees().Vibrato = true; // beat effects without a stroke: the field shows 1, not 0
    ASSERT_TRUE(Avec("EffetAccord_CoupVB", "TFEffetCoupVB", [](QWidget *w) {
        auto *d = static_cast<TFEffetCoupVB *>(w);
        EXPECT_EQ(d->Edit_Valeur->text(), "1");
        d->Edit_Valeur->setText("0");
        // No box is awaited here; the refusal shows only as the dialog staying open.
        d->accept();
        EXPECT_TRUE(d->isVisible()) << "0 is refused";
        d->Edit_Valeur->setText("2");
        // The up arrow steps from 2 to 2.5.
        d->BT_Haut->click();
        // The decimal separator follows the locale, so a comma is turned into a point before
        // comparing.
        EXPECT_EQ(d->Edit_Valeur->text().replace(',', '.'), "2.5");
        Ok(w);
    }));
    ASSERT_NE(A().Effets, nullptr);
    // 2.5 strokes are stored in hundredths, 250, and setting the stroke turns the beat's plain
    // vibrato off.
    EXPECT_EQ(A().Effets->CoupVibrato, 250);
    EXPECT_FALSE(A().Effets->Vibrato);
    EXPECT_TRUE(P().Modifie);
}

TEST_F(Effets, CancelledStrokeOfVibratoLeavesTheBeatUnchanged)
{
    // The tremolo bar shows that Cancel keeps the other effects of the block.
    A().EffetsCrees().TremoloBar = true;
    ASSERT_TRUE(Avec("EffetAccord_CoupVB", "TFEffetCoupVB", Annuler));
    ASSERT_NE(A().Effets, nullptr);
    EXPECT_TRUE(A().Effets->TremoloBar);
    EXPECT_EQ(A().Effets->CoupVibrato, 0);
    EXPECT_FALSE(P().Modifie);
}

TEST_F(Effets, RestUnderTheCursorDisablesEffectsAndDynamicsButNotText)
{
    // Etat 2 with no notes makes the beat a rest; the cursor is placed again and the window
    // refreshed so the action states follow it.
    A().Etat = 2;
    A().ViderNotes();
    P().PlacerCurseur(P().Curseur);
    f->Actualiser(false);
    for (const char *n :
         {"EffetNote_BendType", "EffetNote_HOPO", "EffetNote_PickSlide", "EffetNote_LetRing",
          "EffetNote_Sugeree", "EffetAccord_Vibrato", "EffetAccord_TremoloBar",
          "EffetAccord_HarmN", "EffetAccord_HarmA", "EffetAccord_FadeIn", "EffetAccord_Tapping",
          "EffetAccord_Slap", "EffetAccord_Pop", "EffetNote_Appogiature", "EffetAccord_BrushUp",
          "EffetAccord_BrushDown", "EffetAccord_CoupVB", "Dynamic_ppp", "Dynamic_f",
          "Dynamic_fff", "Dynamic_SetDefault"})
        EXPECT_FALSE(f->Action(n)->isEnabled()) << n;
    // Beat text stays available on a rest.
    EXPECT_TRUE(f->Action("Accord_Texte")->isEnabled());
    // The editors' shortcuts do nothing there either.
    auto fait = QuandDialogue("TFEffetBend", Annuler, 10);
    // The key goes to the window's keyboard field, where the editors' shortcut keys are taken.
    QTest::keyClick(f->ChampClavier(), Qt::Key_B);
    QTest::qWait(150); // the watch for the dialog runs out here, not in a later test
    EXPECT_FALSE(*fait);
}

TEST_F(Effets, TupletMenuChoiceBecomesTheToolButtonTuplet)
{
    // The tool button is found by object name; its drop-down menu holds the tuplet types.
    auto *bouton = f->findChild<QToolButton *>("BT_Triolet");
    ASSERT_NE(bouton, nullptr);
    ASSERT_NE(bouton->menu(), nullptr) << "the tuplet type drop-down";
    EXPECT_EQ(bouton->defaultAction(), f->Action("Duree_Accord_Triolet_3"));
    // The menu's command ends in _2 while the button takes the matching plain _5 command; the
    // reach test below relies on that pairing to skip the plain tuplet commands.
    f->Action("Duree_Accord_Triolet_5_2")->trigger();
    EXPECT_EQ(A().Triolet, 5);
    EXPECT_EQ(bouton->defaultAction(), f->Action("Duree_Accord_Triolet_5"));
    EXPECT_TRUE(bouton->isChecked());
    // Triolet 1 stands for no tuplet after the toggle, and the button keeps the last chosen type
    // for the next click.
    bouton->click(); // on a beat with a tuplet it toggles that tuplet off
    EXPECT_EQ(A().Triolet, 1);
    EXPECT_EQ(bouton->defaultAction(), f->Action("Duree_Accord_Triolet_5"));
    EXPECT_FALSE(bouton->isChecked());
    bouton->click(); // and a beat without one takes the last chosen
    EXPECT_EQ(A().Triolet, 5);
    // Applying the tuplet again also recomputes the beat's duration.
    EXPECT_EQ(A().Duree, 384);
}

TEST_F(Effets, NoteDurationButtonFollowsTheNote)
{
    auto *bouton = f->findChild<QToolButton *>("BT_DureeNote");
    ASSERT_NE(bouton, nullptr);
    // The button follows the note's own duration code, not the beat's, and is disabled when the
    // cursor has no note.
    N().CodeDuree = 2;
    f->Actualiser(false);
    EXPECT_EQ(bouton->defaultAction(), f->Action("Duree_Note_DCroche"));
    A().Etat = 2;
    A().ViderNotes();
    f->Actualiser(false);
    EXPECT_FALSE(bouton->isEnabled()) << "no note under the cursor";
}

TEST_F(Effets, EveryToolButtonHasAPictureAndItsCaptionAsTooltip)
{
    int boutons = 0;
    for (QToolBar *t : f->findChildren<QToolBar *>())
        for (QAction *a : t->actions()) {
            // Only real tool buttons named after a command are checked: separators, embedded
            // widgets such as the tempo box, and unnamed actions are passed over.
            if (a->isSeparator() || !t->widgetForAction(a) ||
                !qobject_cast<QToolButton *>(t->widgetForAction(a)) || a->objectName().isEmpty())
                continue;
            // Actions missing from the command table are not counted.
            const rCommande *c = Commande(a->objectName().toStdString());
            if (!c)
                continue;
            ++boutons;
            EXPECT_FALSE(a->icon().isNull()) << c->Nom;
            // All ampersands are dropped from the caption, and a trailing "..." is cut, before the
            // tooltip is matched on its start.
            QString legende = a->text().remove('&');
            if (legende.endsWith("..."))
                legende.chop(3);
            EXPECT_TRUE(a->toolTip().startsWith(legende)) << c->Nom << " " << a->toolTip().toStdString();
        }
    // A floor on the count keeps the loop from passing when it finds no buttons.
    EXPECT_GT(boutons, 60);
}

TEST(Icones, PaintedAtAnySizeWithoutBlankPictures)
{
    // No window fixture here, so the application object is made first.
    Application();
    std::vector<std::pair<std::string, QIcon>> icones;
    for (const char *n : {"Duree_Accord_Croche", "Duree_Accord_Silence", "Duree_Accord_Triolet_5",
                          "EffetNote_BendType", "EffetAccord_Vibrato", "Dynamic_mf",
                          "Lecture_JouerPosEC", "Mesure_RenvDeb", "Fichier_Nouveau",
                          "Fichier_Ouvrir", "Fichier_Enregistrer"})
        icones.emplace_back(n, IconeCommande(n));
    // The style's own pictures of the menu bar's and tool bars' extension buttons.
    icones.emplace_back("horizontal extension", QApplication::style()->standardIcon(
                                                    QStyle::SP_ToolBarHorizontalExtensionButton));
    icones.emplace_back("vertical extension", QApplication::style()->standardIcon(
                                                  QStyle::SP_ToolBarVerticalExtensionButton));
    // Each icon is painted at several logical sizes and screen ratios, both its own and the
    // style's extension-button pictures.
    for (const auto &[n, i] : icones) {
        ASSERT_FALSE(i.isNull()) << n;
        // Logical sizes on screens of ratio 1, 1.5 and 2: drawn at the device size, not scaled.
        for (auto [logique, ratio] : {std::pair{16, 1.0}, std::pair{24, 1.0}, std::pair{16, 1.5},
                                      std::pair{32, 2.0}}) {
            // The expected side in device pixels: 16 at ratio 1.5 gives 24, and 32 at ratio 2
            // gives 64.
            const int cote = static_cast<int>(logique * ratio);
            const QImage im = i.pixmap(QSize(logique, logique), ratio).toImage();
            EXPECT_EQ(im.width(), cote) << n << " at " << logique << " x " << ratio;
            int encre = 0;
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x)
                    encre += qAlpha(im.pixel(x, y)) > 128;
            // A picture counts as blank unless more than one pixel in 60 is mostly opaque: at 24
            // pixels, more than 576/60 = 9 of them with alpha above 128.
            EXPECT_GT(encre, cote * cote / 60) << n << " at " << cote;
        }
    }
    // A command without a picture gives a null icon, not a blank one.
    EXPECT_TRUE(IconeCommande("Fichier_Quitter").isNull());
}

namespace {
// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string LireOctets(const std::string &chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void EcrireOctets(const std::string &chemin, const std::string &octets)
{
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
}

// Painted at one fixed size and converted to a single format, so the QImage comparisons below
// compare like with like.
QImage Peinte(const char *nom)
{
    return IconeCommande(nom).pixmap(QSize(21, 21)).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
}
} // namespace

TEST(Icones, KeptOnDiskForTheNextStartAndIgnoredWhenNotWhole)
{
    Application();
    // The process id in the folder name keeps parallel runs apart; leftovers of an earlier run are
    // removed first.
    const std::filesystem::path dossier =
        std::filesystem::temp_directory_path() / ("plec-icones-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dossier);
    const std::string chemin = (dossier / "cache" / "icones.cache").string();

    ActiverCacheIcones(chemin);
    // Emptying Qt's pixmap cache forces the two icons to be painted, which puts them in the cache
    // counted by NbIconesEnCache.
    QPixmapCache::clear();
    const QImage croche = Peinte("Duree_Accord_Croche"), mf = Peinte("Dynamic_mf");
    EXPECT_EQ(NbIconesEnCache(), 2u);
    // The save itself creates the "cache" subfolder, since the whole folder was removed above.
    ASSERT_TRUE(EnregistrerCacheIcones());
    const std::string bon = LireOctets(chemin);
    ASSERT_FALSE(bon.empty());

    // The next start finds both, pixel for pixel.
    ActiverCacheIcones(chemin);
    EXPECT_EQ(NbIconesEnCache(), 2u);
    // With Qt's cache emptied again, the pixels must come back equal after the reload.
    QPixmapCache::clear();
    EXPECT_EQ(Peinte("Duree_Accord_Croche"), croche);
    EXPECT_EQ(Peinte("Dynamic_mf"), mf);

    // Layout: magic (6), stamp length (4), stamp, count (4), then the entries.
    uint32_t lEmpreinte = 0;
    // The stamp length is read in host byte order at offset 6; a stamp of 20 bytes puts the count
    // at 30 and the first entry at 34.
    std::memcpy(&lEmpreinte, bon.data() + 6, 4);
    const std::size_t compte = 10 + lEmpreinte, entree = compte + 4;
    auto avec = [&](std::size_t pos, const std::string &octets) {
        // Copies the good file and overwrites bytes at pos, keeping its length, so each case
        // damages a single field.
        std::string s = bon;
        s.replace(pos, octets.size(), octets);
        return s;
    };
    const struct {
        const char *Nom;
        std::string Octets;
    } abimes[] = {
        {"empty", ""},
        {"magic only", bon.substr(0, 6)},
        {"cut in the middle", bon.substr(0, bon.size() / 2)},
        {"one byte short", bon.substr(0, bon.size() - 1)},
        {"one byte more", bon + "x"},
        {"other magic", avec(0, "PLIC9")},
        {"other build or palette", avec(10, "#")},
        {"stamp longer than the file", avec(6, std::string("\xff\xff\xff\x7f", 4))},
        {"absurd count", avec(compte, std::string("\xff\xff\xff\xff", 4))},
        {"absurd name length", avec(entree, std::string("\xff\xff\x00\x00", 4))},
    };
    // Each damaged file must load no entry, and painting must still give the same picture.
    for (const auto &a : abimes) {
        EcrireOctets(chemin, a.Octets);
        ActiverCacheIcones(chemin);
        EXPECT_EQ(NbIconesEnCache(), 0u) << a.Nom;
        QPixmapCache::clear();
        EXPECT_EQ(Peinte("Duree_Accord_Croche"), croche) << a.Nom << ": painted again";
    }

    // Another palette paints other pixels: the kept ones do not serve.
    EcrireOctets(chemin, bon);
    const QPalette avant = QGuiApplication::palette();
    QPalette autre = avant;
    // Changing one colour is enough for the saved file's entries to be refused.
    autre.setColor(QPalette::ButtonText, Qt::red);
    QGuiApplication::setPalette(autre);
    ActiverCacheIcones(chemin);
    EXPECT_EQ(NbIconesEnCache(), 0u);
    // Restored so the later tests paint with the usual palette.
    QGuiApplication::setPalette(avant);

    // A cache that cannot be written is only a cache: the failure is reported, nothing else.
    std::filesystem::create_directories(dossier);
    // A plain file where a folder is needed makes the cache path impossible to create.
    EcrireOctets((dossier / "fichier").string(), "x");
    ActiverCacheIcones((dossier / "fichier" / "icones.cache").string());
    QPixmapCache::clear();
    // One icon is painted so the failing save has something to write.
    Peinte("Duree_Accord_Croche");
    EXPECT_FALSE(EnregistrerCacheIcones());

    ActiverCacheIcones("");
    QPixmapCache::clear();
    std::filesystem::remove_all(dossier);
}

TEST_F(Effets, TempoBoxArrowsStoreTheTempoButShowingItIsNoEdit)
{
    QSpinBox *t = f->BoiteTempo();
    ASSERT_NE(t, nullptr);
    // Written straight into the score, so the box has to show a value outside its range.
    P().Tempo = 400; // beyond the box, as a damaged file could give it
    f->MettreAJourTitre();
    // Showing the tempo in the box writes nothing back: the value and the saved state stay as they
    // were.
    EXPECT_EQ(P().Tempo, 400);
    EXPECT_FALSE(P().Modifie);
    P().Tempo = 120;
    f->MettreAJourTitre();
    // The arrows, unlike showing, do store the tempo and mark the score.
    t->stepUp();
    EXPECT_EQ(P().Tempo, 121);
    EXPECT_TRUE(P().Modifie);
}

// A command that has a handler can be reached: from a menu, or from a tool button of its own.
TEST_F(Effets, EveryCommandWithAHandlerIsInAMenuOrOnAToolbar)
{
    std::set<QAction *> atteintes;
    // Walks submenus recursively; a set absorbs the duplicates, because findChildren below also
    // returns the submenus themselves.
    std::function<void(QMenu *)> parcourir = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            atteintes.insert(a);
            if (a->menu())
                parcourir(a->menu());
        }
    };
    for (QMenu *m : f->findChildren<QMenu *>())
        parcourir(m);
    for (QToolBar *t : f->findChildren<QToolBar *>())
        for (QAction *a : t->actions())
            atteintes.insert(a);
    for (const rCommande &c : TableCommandes()) {
        // Commands without a handler in this window are left out.
        if (!f->ACommande(c.Nom))
            continue;
        QAction *a = f->Action(c.Nom);
        const std::string nom = c.Nom;
        // The tuplet button takes each tuplet's command in turn.
        if (nom.rfind("Duree_Accord_Triolet_", 0) == 0 && nom.find("_2") == std::string::npos)
            continue;
        // Reached through the go-to-marker menu's items, one per marker.
        if (nom == "Marker_AllerA")
            continue;
        // A hidden action is exempt.
        EXPECT_TRUE(atteintes.count(a) || !a->isVisible()) << c.Nom;
        // A non-empty shortcut in the table must be set on the action as typed there, and the
        // action added to the window itself.
        if (*c.Raccourci) {
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.Raccourci))) << c.Nom;
            EXPECT_TRUE(f->actions().contains(a)) << c.Nom << ": its key works anywhere in the window";
        }
    }
}

TEST_F(Effets, PlaybackSwitchesTheEditingCommandsOffAndTheCursorBringsThemBack)
{
    TLecture *l = TLecture::Instance();
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(f->Action("EffetNote_BendType")->isEnabled());
    // Only the notification of a start is simulated; no sound is played.
    l->LectureDemarree();
    for (const char *n : {"EffetNote_BendType", "EffetAccord_BrushUp", "EffetAccord_CoupVB",
                          "EffetNote_Appogiature", "Accord_Texte", "Duree_Accord_Triolet_3",
                          "Beat_1", "Edition_Couper", "Marker_Ajouter"})
        EXPECT_FALSE(f->Action(n)->isEnabled()) << n;
    EXPECT_FALSE(f->Menu("Menu_Effets")->isEnabled());
    EXPECT_FALSE(f->Menu("Menu_Triolet")->isEnabled());
    // A refresh while playing leaves them off.
    f->Actualiser(false);
    EXPECT_FALSE(f->Action("EffetNote_BendType")->isEnabled());
    EXPECT_FALSE(f->findChild<QToolButton *>("BT_Triolet")->isEnabled());
    // Once playback stops, every command that was switched off is enabled again.
    l->LectureArretee();
    for (const char *n : {"EffetNote_BendType", "EffetAccord_BrushUp", "EffetAccord_CoupVB",
                          "EffetNote_Appogiature", "Accord_Texte", "Duree_Accord_Triolet_3",
                          "Beat_1", "Edition_Couper", "Marker_Ajouter"})
        EXPECT_TRUE(f->Action(n)->isEnabled()) << n;
    EXPECT_TRUE(f->Menu("Menu_Effets")->isEnabled());
}

TEST_F(Effets, ListenButtonsSoundWhateverThePlayWhileEnteringSetting)
{
    ASSERT_TRUE(CaptureActive);
    // Set off so that any note heard below can only come from the listen buttons.
    Config->JouerPendantSaisie = false;
    A().Notes[1]->Type = 1; // another note of the beat, not heard with the bend
    A().Notes[1]->Case = 3;
    // The log is emptied so the counts below start from zero.
    JournalEnvironnement()->Vider();
    ASSERT_TRUE(Avec("EffetNote_BendType", "TFEffetBend", [](QWidget *w) {
        Bouton(w, "BT_Ecouter")->click();
        Annuler(w);
    }));
    // The note and the curve's pitch-wheel messages, spread over the note's length.
    for (int t = 0; t < 300 && (Messages('9') == 0 || Messages('e') < 3); ++t)
        QTest::qWait(10);
    // Note 1 of the beat stays silent: the bend plays the note under the cursor alone.
    EXPECT_EQ(Messages('9'), 1) << "the cursor note alone";
    EXPECT_GE(Messages('e'), 3);
    EXPECT_EQ(N().Effets, nullptr) << "the curve played was not left on the note";

    JournalEnvironnement()->Vider();
    Config->EcouterBrush = true;
    ASSERT_TRUE(Avec("EffetAccord_BrushUp", "TFEffetBrush", Annuler));
    // The brush spreads the two note-ons apart.
    for (int t = 0; t < 300 && Messages('9') < 2; ++t)
        QTest::qWait(10);
    // Two note-ons: the beat's two notes, fret 5 and fret 3.
    EXPECT_EQ(Messages('9'), 2) << "the brush editor plays the whole beat when it appears";
}

TEST_F(Effets, EnterIsOkAndEscapeIsCancelInEveryEditor)
{
    // Listening is off so that no editor plays during the key tests.
    Config->EcouterGraceNote = false;
    Config->EcouterBrush = false;
    struct {
        const char *Commande, *Dialogue;
        std::function<bool(Effets &)> Pose; // whether the effect is on the beat afterwards
    } cas[] = {
        {"EffetNote_BendType", "TFEffetBend",
         [](Effets &t) { return t.N().Effets && t.N().Effets->Bend; }},
        {"EffetNote_Appogiature", "TFEffetGraceNote",
         [](Effets &t) { return t.N().Effets && t.N().Effets->Appogiature; }},
        {"EffetAccord_BrushUp", "TFEffetBrush",
         [](Effets &t) { return t.A().Effets && t.A().Effets->BrushUp > 0; }},
        {"EffetAccord_CoupVB", "TFEffetCoupVB",
         [](Effets &t) { return t.A().Effets && t.A().Effets->CoupVibrato == 100; }},
    };
    // Escape is tried before Return in each editor, so the check after Escape sees the beat before
    // Return adds the effect; effects from earlier editors stay on the beat.
    for (auto &c : cas) {
        for (auto [touche, pose] : {std::pair{Qt::Key_Escape, false}, std::pair{Qt::Key_Return, true}}) {
            // A structured binding cannot be captured by a lambda before C++20, so the key is
            // copied into a plain variable.
            const Qt::Key k = touche;
            EXPECT_TRUE(Avec(c.Commande, c.Dialogue, [k](QWidget *w) {
                // The key goes to the focused widget when there is one, as typing would.
                QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, k);
                if (w->isVisible()) { // the key did not close it: fail, but do not hang
                    ADD_FAILURE() << "the key left the editor open";
                    // Rejecting closes the modal editor so that Executer can return.
                    static_cast<QDialog *>(w)->reject();
                }
            })) << c.Dialogue;
            EXPECT_EQ(c.Pose(*this), pose) << c.Dialogue << (pose ? " Enter" : " Escape");
        }
    }
}
