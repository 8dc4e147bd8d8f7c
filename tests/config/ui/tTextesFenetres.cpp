// Every window built in each shipped language: each line of its own patch sections that names a
// control finds that control (a name that differs from the window's leaves the line's text
// unapplied), and no shared button (Cancel, Yes, No, Clear, Close) keeps its built-in English
// caption where the language has its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPrinter>

#include <map>
#include <set>

#include "app/ui/DlgEffetBend.h"
#include "app/ui/DlgEffetBrush.h"
#include "app/ui/DlgEffetGraceNote.h"
#include "app/ui/DlgMarkers.h"
#include "app/ui/DlgMesures.h"
#include "app/ui/DlgPistes.h"
#include "app/ui/DlgScoreInfo.h"
#include "app/ui/DlgTexte.h"
#include "asciitab/ui/DlgExportASCII.h"
#include "asciitab/ui/DlgImportASCII.h"
#include "chords/ui/DlgDiagramme.h"
#include "config/uConfig.h"
#include "config/uPatch.h"
#include "config/uTextesFenetres.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/DlgPref.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "config/ui/uTexteUI.h"
#include "display/ui/DlgApercuAvImp.h"
#include "display/ui/DlgImprimer.h"
#include "midifile/ui/DlgMIDIImport.h"
#include "mixer/uEvenementMix.h"
#include "mixer/ui/DlgMixage.h"
#include "model/uEdition.h"
#include "model/uPartition.h"
#include "playback/ui/DlgSpeedTrainer.h"
#include "playback/ui/uLectureUI.h"
#include "support/FichierMidiTest.h"
#include "support/ui/FenetreTest.h"
#include "tools/ui/DlgAssistants.h"
#include "tools/ui/DlgSolfege.h"
#include "tools/ui/DlgTransposition.h"

namespace {

// A window of the program, built on the test's main window, and the patch sections it takes
// its texts from by position.
struct rFenetre {
    const char *Nom;
    // Every section listed here must be reported through the tracking hook while the window is
    // built, or Verifier fails. An empty list, as for TFMyMsg, leaves only the English-caption
    // check.
    std::vector<std::string> Sections;
    // Builds the window on the test's main form. The string is the test's temporary folder, which
    // only the TFMIDIImport entry uses. A null result stops the language's run at the ASSERT_NE in
    // the test.
    std::function<QWidget *(TMainForm &f, const std::string &dossier)> Creer;
};

const std::vector<rFenetre> &Fenetres()
{
    // Built on the first call and kept for the whole run. Several entries build one class with
    // different arguments (add and edit markers; clear, copy and cut; one track and every track),
    // so each variant's controls report their lines.
    static const std::vector<rFenetre> t = {
        {"TFPref",
         {"DLG_PREF_000", "DLG300_PREF_000", "DLG300_PLONLINE_000"},
         [](TMainForm &f, const std::string &) { return new TFPref(&f); }},
        {"TFTexteAccord",
         {"DLG_TXT_000"},
         [](TMainForm &f, const std::string &) { return new TFTexteAccord("text", &f); }},
        {"TFMesureMarker (add)",
         {"DLG300_MARKERS_000"},
         [](TMainForm &f, const std::string &) {
             // The add and edit entries differ only in the second and sixth arguments, so both
             // forms of the marker dialog are built against the same section.
             return new TFMesureMarker(1, true, 4, "Intro", 255, false, &f);
         }},
        {"TFMesureMarker (edit)",
         {"DLG300_MARKERS_000"},
         [](TMainForm &f, const std::string &) {
             return new TFMesureMarker(1, false, 4, "Intro", 255, true, &f);
         }},
        {"TFListeMarkers",
         {"DLG300_MARKERS_000"},
         [](TMainForm &f, const std::string &) {
             // Shares DLG300_MARKERS_000 with the two marker dialogs, so a line whose control only
             // this list has still counts as found in Manquants.
             return new TFListeMarkers(f.Partition(), 1, &f);
         }},
        {"TFPlageMesures (clear)",
         {"DLG_CUT_000"},
         [](TMainForm &f, const std::string &) {
             // Clear and cut both take DLG_CUT_000, so a line that either of them finds counts as
             // found for the section.
             return new TFPlageMesures(TFPlageMesures::eGenre::Effacer, 1, 4, &f);
         }},
        {"TFPlageMesures (copy)",
         {"DLG_COPY_000"},
         [](TMainForm &f, const std::string &) {
             return new TFPlageMesures(TFPlageMesures::eGenre::Copier, 1, 4, &f);
         }},
        {"TFPlageMesures (cut)",
         {"DLG_CUT_000"},
         [](TMainForm &f, const std::string &) {
             return new TFPlageMesures(TFPlageMesures::eGenre::Couper, 1, 4, &f);
         }},
        {"TFCollerMesures (one track)",
         {"DLG_PASTE_000"},
         [](TMainForm &f, const std::string &) { return new TFCollerMesures(2, true, &f); }},
        {"TFCollerMesures (every track)",
         {"DLG_PASTE_000"},
         [](TMainForm &f, const std::string &) { return new TFCollerMesures(2, false, &f); }},
        {"TFSignature",
         {"DLG_TIMES_000"},
         [](TMainForm &f, const std::string &) { return new TFSignature(3, 4, &f); }},
        {"TFRenvoiFin",
         {"DLG_REPE_000"},
         [](TMainForm &f, const std::string &) { return new TFRenvoiFin(&f); }},
        {"TFFinale",
         {"DLG_DIFE_000"},
         [](TMainForm &f, const std::string &) { return new TFFinale(1, &f); }},
        {"TFAjoutPiste",
         {"DLG300_ADD_TRACK_000"},
         [](TMainForm &f, const std::string &) { return new TFAjoutPiste(&f); }},
        {"TFProprietesPiste",
         {"DLG_PROP_000"},
         [](TMainForm &f, const std::string &) {
             // Built from default track properties with the percussion flag left unset; the drum
             // dialog below sets it before building.
             return new TFProprietesPiste(rProprietesPiste{}, {1, 1, 2}, true, &f);
         }},
        {"TFProprietesBatterie",
         {"DLG300_TRACK_INFO_000"},
         [](TMainForm &f, const std::string &) {
             rProprietesPiste v;
             v.Percussions = true;
             // The same properties with Percussions set to true, so the drum dialog is given a
             // percussion track's values.
             return new TFProprietesBatterie(v, {1, 10, 10}, true, &f);
         }},
        {"TFScoreInfo",
         {"DLG300_SCORE_INFO_000"},
         [](TMainForm &f, const std::string &) {
             return new TFScoreInfo(*f.Partition().Informations, Config->DefInfo, &f);
         }},
        {"TFImprimer",
         {"DLG_PRT_000"},
         [](TMainForm &f, const std::string &) {
             // Static, so the printer handed to TFImprimer outlives this lambda's return. One
             // printer serves every language run.
             static QPrinter imprimante;
             return new TFImprimer(imprimante, &f);
         }},
        {"TFApercuAvImp",
         {"DLG_PRW_000"},
         [](TMainForm &f, const std::string &) {
             return new TFApercuAvImp(f.Partition(), *f.Partition().PremierePiste, &f);
         }},
        {"TFDiagramme",
         {"DLG_CHORD_000"},
         [](TMainForm &f, const std::string &) { return new TFDiagramme(f.Partition(), &f); }},
        {"TFSpeedTrainer",
         {"DLG_ASS_ST_000"},
         [](TMainForm &f, const std::string &) {
             return new TFSpeedTrainer(4, 1, 4, 60, 120, 5, &f);
         }},
        {"TFAssistantDynamic",
         {"DLG300_ASS_DY_000"},
         [](TMainForm &f, const std::string &) {
             return new TFAssistantDynamic(&f, *f.Partition().PremierePiste, 4, 6);
         }},
        {"TFAssistantLetRing",
         {"DLG_ASS_LR_000"},
         [](TMainForm &f, const std::string &) {
             return new TFAssistantLetRing(&f, *f.Partition().PremierePiste, 4);
         }},
        {"TFAssistantDoigte",
         {"DLG_ASS_FG_000"},
         [](TMainForm &f, const std::string &) { return new TFAssistantDoigte(&f, 4, 1); }},
        {"TFTransposition",
         {"DLG_ASS_TR_000"},
         [](TMainForm &f, const std::string &) { return new TFTransposition(&f); }},
        {"TFSolfege",
         {"DLG300_SOLFEGE_000"},
         [](TMainForm &f, const std::string &) { return new TFSolfege(f); }},
        {"TFExportASCII",
         {"DLG_EXPA_000"},
         [](TMainForm &f, const std::string &) {
             return new TFExportASCII(f.Partition(), *f.Partition().PremierePiste, &f);
         }},
        {"TFImportASCII",
         {"DLG_IMPA_000", "DLG300_IMPA_000"},
         [](TMainForm &f, const std::string &) { return new TFImportASCII(6, 24, &f); }},
        {"TFMIDIImport",
         {"DLG_IMPM_000", "DLG300_IMPM_000"},
         [](TMainForm &f, const std::string &dossier) -> QWidget * {
             // Writes a small MIDI file holding a track named "Song" and a track "Lead" with one
             // note. If writing fails, null is returned and the test stops at the ASSERT_NE.
             cPisteTest c, piste;
             c.Nom("Song");
             piste.Nom("Lead").Note(0, 1, 64, 480);
             const std::string chemin = dossier + "/song.mid";
             if (!EcrireFichierTest(chemin, FichierTest(1, 480, {c, piste})))
                 return nullptr;
             // This dialog is opened from a file path through Ouvrir rather than built with new.
             return TFMIDIImport::Ouvrir(f, chemin);
         }},
        {"TFInstruments",
         {"DLG_INSTR_000"},
         [](TMainForm &f, const std::string &) {
             return new TFInstruments({"Piano", "Guitar"}, 0, &f);
         }},
        {"TFTableMixEvent",
         {"DLG_MIX_000"},
         [](TMainForm &f, const std::string &) {
             return new TFTableMixEvent(rDialogueMix{}, {"Piano", "Guitar"}, &f);
         }},
        {"TFMidiSetup",
         {"DLG300_MIDISETUP_000"},
         [](TMainForm &f, const std::string &) {
             return new TFMidiSetup(TLecture::Instance()->Moteur(), "", &f);
         }},
        {"TFBatterie",
         {"DLG300_PERCU_000"},
         [](TMainForm &f, const std::string &) { return new TFBatterie(&f); }},
        {"TFEffetBend",
         {"DLG300_BEND_000"},
         [](TMainForm &f, const std::string &) {
             // Dereferences the main score's cursor note, so the score the fixture built must have
             // a note under its cursor. The bend callback does nothing because only the texts are
             // checked.
             return new TFEffetBend(
                 *f.Partition().Curseur.Note, 480, [](const cEffet_Bend &) {}, false, &f);
         }},
        {"TFEffetGraceNote",
         {"DLG_GRACE_000", "DLG300_GRACE_000"},
         [](TMainForm &f, const std::string &) {
             return new TFEffetGraceNote(
                 *f.Partition().Curseur.Note, 24, false, [] {}, &f);
         }},
        {"TFEffetBrush",
         {"DLG_BRUSH_000"},
         [](TMainForm &f, const std::string &) {
             // Like the grace-note and bend dialogs, this reads through the cursor, here its
             // chord, which must exist when the window is built.
             return new TFEffetBrush(
                 *f.Partition().Curseur.Accord, true, 3, false, [] {}, &f);
         }},
        {"TFEffetCoupVB",
         {"DLG_STROKV_000"},
         [](TMainForm &f, const std::string &) {
             return new TFEffetCoupVB(*f.Partition().Curseur.Accord, &f);
         }},
        {"TFMyMsg",
         {},
         [](TMainForm &, const std::string &) {
             // Built without a parent, like the others deleted by the test after its checks. The
             // Yes, No, OK and Cancel flags are all passed so the caption check sees those
             // buttons.
             return new TFMyMsg("Caption", "Text", MsgConfirmation, DefOui,
                                BtOui | BtNon | BtOK | BtAnnuler);
         }},
    };
    return t;
}

struct rLangue {
    const char *Nom; // Windows-1252, as the settings hold it
    const char *Fichier;
};
// ç is written as the Windows-1252 escape \xE7. The literal is split so that the following "a" is
// not read as a further hex digit of the escape.
const rLangue Langues[] = {
    {"English", "English"},
    {"Fran\xE7" "ais", "Francais"},
    {"Deutsch", "Deutsch"},
};
// Google Test uses this to print the parameter in failure messages. It prints the ASCII file name
// instead of the raw Windows-1252 bytes.
void PrintTo(const rLangue &l, std::ostream *o)
{
    *o << l.Fichier;
}

// The shared buttons and the built-in captions they start with.
const struct {
    // The line number in section DLG_000 whose quoted text is the language's caption for this
    // button.
    int Ligne;
    const char *Anglais;
} BoutonsCommuns[] = {{2, "Cancel"}, {3, "Yes"}, {4, "No"}, {6, "Clear"}, {7, "Close"}};

// One instance per language. Each test loads that language's patch, then collects the hook's
// reports section by section.
class TextesFenetres : public FenetreTest, public ::testing::WithParamInterface<rLangue> {
protected:
    // The sections each window applied, and for each section the lines whose control some
    // window had, and those that none had so far ("line name").
    std::map<std::string, std::set<std::string>> SectionsAppliquees;
    // Keyed by section. Each value holds "line name" strings such as "6 LB_Variation". A line can
    // appear in both maps when one window has the control and another does not.
    std::map<std::string, std::set<std::string>> Trouves, Absents;
    // The window under construction. It must be set before the window is built, because texts are
    // applied during construction and filed under this name.
    std::string Courante;

    void SetUp() override
    {
        FenetreTest::SetUp();
        // Every text application reports through this hook. The report is filed under Courante, so
        // anything reported before the first assignment lands under an empty name.
        SuiviTextesFenetres() = [this](const QWidget &, const rPositionTexte &p, bool trouve) {
            SectionsAppliquees[Courante].insert(p.Section);
            const std::string ligne = std::to_string(p.Ligne) + " " + p.Nom;
            (trouve ? Trouves : Absents)[p.Section].insert(ligne);
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture. Clearing it before the base TearDown stops later reports
        // from reaching the fixture.
        SuiviTextesFenetres() = nullptr;
        FenetreTest::TearDown();
    }

    // Lines of a section no window found a control for. A section shared by several windows
    // (the marker dialogs, cut and clear) names the controls of each; a dialog has only some
    // of the shared buttons of "DLG_000", which the captions check below covers.
    std::map<std::string, std::set<std::string>> Manquants() const
    {
        std::map<std::string, std::set<std::string>> m;
        for (const auto &[section, lignes] : Absents) {
            // DLG_000 holds the shared buttons that most dialogs only partly have. Its absences
            // would always be reported, so BoutonsAnglais covers this section instead.
            if (section == "DLG_000")
                continue;
            // A line is missing only if no window in this language run found it. For example, "6
            // LB_Variation" absent from TFSpeedTrainer is cleared if any other window reported it
            // as found.
            for (const std::string &l : lignes)
                if (!Trouves.count(section) || !Trouves.at(section).count(l))
                    m[section].insert(l);
        }
        return m;
    }

    // Buttons of the window still showing an English caption the language translates.
    static std::vector<std::string> BoutonsAnglais(const QWidget &w)
    {
        std::vector<std::string> v;
        for (const QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
            // The caption is compared without its accelerator marker, so a mnemonic in the text
            // does not hide an English caption.
            const QString texte = SansAccelerateur(b->text());
            for (const auto &c : BoutonsCommuns) {
                // An empty translation, or one equal to the English, means the language keeps the
                // built-in caption. Under the English patch "Cancel" equals "Cancel", so nothing
                // is reported.
                const std::string traduit = TexteEntreGuillemets("DLG_000", c.Ligne);
                // The entry is the button's object name followed by the quoted English caption, so
                // a failure names the exact button.
                if (texte == QLatin1String(c.Anglais) && !traduit.empty() && traduit != c.Anglais)
                    v.push_back(b->objectName().toStdString() + " \"" + c.Anglais + "\"");
            }
        }
        return v;
    }
    void Verifier(const std::string &nom, const std::vector<std::string> &sections)
    {
        // operator[] creates an empty set for a window that reported nothing, so every section it
        // lists then fails with its own message.
        for (const std::string &section : sections)
            EXPECT_TRUE(SectionsAppliquees[nom].count(section))
                << nom << " does not apply " << section << " by its positions";
    }
};

TEST_P(TextesFenetres, EveryLineFindsItsControl)
{
    // Stops this language's run if its patch cannot be loaded, naming the file.
    ASSERT_TRUE(ChargerPatch(GetParam().Nom)) << GetParam().Fichier;
    Courante = "TMainForm";
    // Choosing the language applies the main window's own sections, so Courante is set to its name
    // first.
    f->ChoisirLangue(GetParam().Nom);
    Verifier(Courante, {"MN_000", "MN300_000", "DLG_DYNA_000", "MIXT300_000"});
    EXPECT_EQ(BoutonsAnglais(*f), std::vector<std::string>{}) << "main window";
    for (const rFenetre &fenetre : Fenetres()) {
        Courante = fenetre.Nom;
        // Texts are applied while the window is built, so Courante already names it here.
        QWidget *w = fenetre.Creer(*f, dossier.path().toStdString());
        ASSERT_NE(w, nullptr) << fenetre.Nom;
        Verifier(Courante, fenetre.Sections);
        EXPECT_EQ(BoutonsAnglais(*w), std::vector<std::string>{}) << fenetre.Nom;
        // Deleted right away, so windows do not pile up on the main form from one entry to the
        // next.
        delete w;
    }
    // Checked only after every window has been built, since a section shared by several windows
    // counts a line as found if any one of them has it.
    EXPECT_EQ(Manquants(), (std::map<std::string, std::set<std::string>>{}));
}

// A window whose control bears another name than its line: the line is reported.
TEST_P(TextesFenetres, AMissingControlIsReported)
{
    ASSERT_TRUE(ChargerPatch(GetParam().Nom));
    Courante = "TFSpeedTrainer";
    // Building the dialog fills Trouves and Absents, and the next line confirms that nothing is
    // missing before the change.
    QWidget *w = new TFSpeedTrainer(4, 1, 4, 60, 120, 5, f.get());
    EXPECT_EQ(Manquants(), (std::map<std::string, std::set<std::string>>{}));
    delete w->findChild<QWidget *>("LB_Variation");
    // Cleared, or the earlier "found" report for LB_Variation would hide the new absence from
    // Manquants.
    Trouves.clear();
    // Applies DLG_ASS_ST_000 by position to the damaged dialog, which reports the line as absent.
    AppliquerTextesFenetre(w, PositionsDialogue({"DLG_ASS_ST_000"}), true);
    delete w;
    EXPECT_EQ(Manquants(), (std::map<std::string, std::set<std::string>>{
                               {"DLG_ASS_ST_000", {"6 LB_Variation"}}}));
}

// Test names must be alphanumeric, so the ASCII Fichier is used rather than the French display
// name with its non-ASCII byte.
INSTANTIATE_TEST_SUITE_P(Langues, TextesFenetres, ::testing::ValuesIn(Langues),
                         [](const auto &info) { return std::string(info.param.Fichier); });

} // namespace
