// The text tablature windows and the older-version export, driven as a user would: through the
// commands of the main window, with the program's own message boxes answered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "support/FabriqueAccords.h"
#include "asciitab/uExportASCII.h"
#include "asciitab/ui/DlgExportASCII.h"
#include "asciitab/ui/DlgImportASCII.h"
#include "chords/uListeAccordsImpression.h"
#include "config/uConfig.h"
#include "config/ui/DlgMyMsg.h"
#include "fileio/uFichierAncien.h"
#include "fileio/uFichierPLT.h"
#include "support/Invariants.h"
#include "support/ui/FenetreTest.h"

namespace {

using Fenetres = FenetreTest;

// Serializes the score, with its print chord list, into a string through EcrireFichierMemoire, so
// two states of a score can be compared byte for byte.
std::string Octets(const cPartition &p)
{
    std::string s;
    EcrireFichierMemoire(p, p.AccordsImpression, s);
    return s;
}

// Returns the whole file as bytes, or an empty string when it cannot be opened, so a failed write
// shows up as a failed find or size check rather than a crash.
std::string LireTout(const std::string &chemin)
{
    QFile f(QString::fromStdString(chemin));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// Six string lines, high e first, in two bars: frets 0 and 3 on e in the first bar and 5 in the
// second. It has no final newline, so a text box holding it has exactly six blocks, and it reads
// as one system of 3 notes.
const char *const Riff = "e|--0--3--|--5--|\n"
                         "B|--------|-----|\n"
                         "G|--------|-----|\n"
                         "D|--------|-----|\n"
                         "A|--------|-----|\n"
                         "E|--------|-----|";

// ---------------------------------------------------------------- export window

TEST_F(Fenetres, ExportWidthFieldRefreshRules)
{
    cPartition &p = f->Partition();
    AjouterAccord(MesureDe(p, *p.PremierePiste, 1), 0, {{1, 3}});
    TFExportASCII d(p, *p.PremierePiste, f.get());
    EXPECT_EQ(d.ChampLargeur()->text(), "80");
    // Builds the expected preview by joining, with newlines, the lines ConstruireTexteASCII gives
    // for width w. The preview is therefore checked against the exporter's own output rather than
    // a hand-written copy.
    const auto texte = [&](int w) {
        QStringList l;
        for (const std::string &x : ConstruireTexteASCII(p, *p.PremierePiste, w))
            l << QString::fromStdString(x);
        return l.join('\n');
    };
    EXPECT_EQ(d.Apercu()->toPlainText(), texte(80));
    d.ChampLargeur()->setText("");
    // Actualiser applies the refresh rules to whatever the field holds, and redraws the preview.
    d.Actualiser();
    EXPECT_EQ(d.ChampLargeur()->text(), "80") << "an empty field is 80";
    d.ChampLargeur()->setText("30");
    d.Actualiser();
    EXPECT_EQ(d.ChampLargeur()->text(), "40") << "below 40 is 40";
    // The clamped width is also stored in Config->NbColASCII, not only shown in the field.
    EXPECT_EQ(Config->NbColASCII, 40);
    EXPECT_EQ(d.Apercu()->toPlainText(), texte(40));
    // Digits only, three at most.
    d.ChampLargeur()->clear();
    // Letters are refused and only three digits fit: "1a2b34" keeps 1, 2 and 3 and drops the final
    // 4.
    QTest::keyClicks(d.ChampLargeur(), "1a2b34");
    EXPECT_EQ(d.ChampLargeur()->text(), "123");
}

TEST_F(Fenetres, ExportUpDownButtonsKeysAndHeldRepeats)
{
    cPartition &p = f->Partition();
    TFExportASCII d(p, *p.PremierePiste, f.get());
    d.ChampLargeur()->setText("998");
    // Two clicks from 998: the first gives 999, and the second is held at the maximum.
    QTest::mouseClick(d.BoutonPlus(), Qt::LeftButton);
    QTest::mouseClick(d.BoutonPlus(), Qt::LeftButton);
    EXPECT_EQ(d.ChampLargeur()->text(), "999") << "never above 999";
    d.ChampLargeur()->setText("41");
    QTest::mouseClick(d.BoutonMoins(), Qt::LeftButton);
    QTest::mouseClick(d.BoutonMoins(), Qt::LeftButton);
    EXPECT_EQ(d.ChampLargeur()->text(), "40") << "never below 40";
    d.ChampLargeur()->setText("60");
    // Key_Up and keypad plus each step by one, so 60 becomes 62; Key_Down and keypad minus bring
    // it back to 60.
    QTest::keyClick(d.ChampLargeur(), Qt::Key_Up);
    QTest::keyClick(d.ChampLargeur(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(d.ChampLargeur()->text(), "62");
    QTest::keyClick(d.ChampLargeur(), Qt::Key_Down);
    QTest::keyClick(d.ChampLargeur(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(d.ChampLargeur()->text(), "60");
    // Held: one step at the press, repeats every 200 ms, every 100 ms after the tenth, and by
    // 3 from the thirtieth.
    d.ChampLargeur()->setText("100");
    // Emitting pressed directly takes one step at once (100 to 101) and sets a first delay of 300
    // ms before the repeats start.
    emit d.BoutonPlus()->pressed();
    EXPECT_EQ(d.ChampLargeur()->text(), "101");
    EXPECT_EQ(d.DelaiRepetition(), 300);
    int v = 101;
    // Repeter is called by hand instead of waiting on the timer. Repeats 1 to 29 add 1 and repeats
    // 30 to 35 add 3, so after the loop v is 101 + 29 + 18 = 148. The delay is 200 ms before the
    // tenth repeat and 100 ms from the tenth on.
    for (int i = 1; i <= 35; ++i) {
        d.Repeter();
        v += i >= 30 ? 3 : 1;
        ASSERT_EQ(d.ChampLargeur()->text().toInt(), v) << i;
        ASSERT_EQ(d.DelaiRepetition(), i >= 10 ? 100 : 200) << i;
    }
    emit d.BoutonPlus()->released();
}

TEST_F(Fenetres, ExportSavesThePreviewAsEditedAndCloses)
{
    cPartition &p = f->Partition();
    p.Informations->Titre = "My Song";
    AjouterAccord(MesureDe(p, *p.PremierePiste, 1), 0, {{1, 3}});
    TFExportASCII d(p, *p.PremierePiste, f.get());
    std::string propose;
    const std::string chemin = Chemin("song.tab");
    // Replaces the save dialog: it records the proposed name, checks the filter and answers with a
    // fixed path.
    d.ChoisirFichier = [&](const std::string &x, const QString &filtre) {
        propose = x;
        EXPECT_TRUE(filtre.startsWith("ASCII tablatures (*.tab)")) << filtre.toStdString();
        return chemin;
    };
    // Appends a typed line holding UTF-8 é to the preview. The later check on this line shows that
    // the file holds the edited preview, not text rebuilt from the score.
    d.Apercu()->setPlainText(d.Apercu()->toPlainText() + "\nmy own note \xC3\xA9");
    EXPECT_TRUE(d.Enregistrer());
    EXPECT_EQ(propose, "My Song.tab");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const std::string s = LireTout(chemin);
    EXPECT_NE(s.find("E||--3----||\n"), std::string::npos) << s;
    EXPECT_NE(s.find("my own note \xC3\xA9\n"), std::string::npos) << "typed text is saved";
}

TEST_F(Fenetres, ExportThatCannotWriteSaysSoAndStays)
{
    cPartition &p = f->Partition();
    TFExportASCII d(p, *p.PremierePiste, f.get());
    d.ChoisirFichier = [&](const std::string &, const QString &) {
        // A path inside folders that do not exist, so the write fails.
        return Chemin("no/such/folder/x.tab");
    };
    d.show();
    // Repondre answers the program's message boxes automatically and records how many appeared and
    // their text. It must be set before the call that shows them.
    tReponse r = Repondre();
    EXPECT_FALSE(d.Enregistrer());
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_EQ(r->Texte, "The file cannot be written. Export aborted.");
    EXPECT_TRUE(d.isVisible());
    // An empty path stands for a cancelled save dialog: nothing is written and the window stays
    // open.
    d.ChoisirFichier = [](const std::string &, const QString &) { return std::string(); };
    EXPECT_FALSE(d.Enregistrer()) << "a cancelled save dialog keeps the window";
    EXPECT_TRUE(d.isVisible());
}

// The print job goes to a PDF file here: pages follow the lines, and a cancelled print dialog
// is said in the window.
TEST_F(Fenetres, ExportPrintsOnPagesOrSaysItWasCancelled)
{
    cPartition &p = f->Partition();
    // Forty bars with frets m % 20 (0 to 19), so some frets take two digits. At width 40 this
    // gives enough lines to need more than one page.
    for (int m = 1; m <= 40; ++m)
        AjouterAccord(MesureDe(p, *p.PremierePiste, m), -2, {{1, m % 20}});
    TFExportASCII d(p, *p.PremierePiste, f.get());
    d.ChampLargeur()->setText("40");
    d.Actualiser();
    const QString pdf = QString::fromStdString(Chemin("print.pdf"));
    // Replaces the print dialog. Setting PDF output and a file name sends the print job to that
    // file, where it can be inspected.
    d.ChoisirImprimante = [&](QPrinter &imprimante, QWidget *) {
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(pdf);
        return true;
    };
    d.Imprimer();
    const std::string s = LireTout(pdf.toStdString());
    ASSERT_FALSE(s.empty());
    // Counts the page objects: each "/Type /Page" is counted unless its 12 characters read "/Type
    // /Pages", which is the page tree node.
    int pages = 0;
    for (std::size_t i = s.find("/Type /Page"); i != std::string::npos;
         i = s.find("/Type /Page", i + 1))
        pages += s.compare(i, 12, "/Type /Pages") != 0;
    EXPECT_GE(pages, 2) << d.Apercu()->blockCount() << " lines";
    EXPECT_TRUE(d.Etat()->text().isEmpty());
    // Returning false acts as a cancelled print dialog.
    d.ChoisirImprimante = [](QPrinter &, QWidget *) { return false; };
    d.Imprimer();
    EXPECT_EQ(d.Etat()->text(), "Printing was cancelled.");
}

// ---------------------------------------------------------------- import window

TEST_F(Fenetres, ImportReplacesTheCursorsTrackThroughTheCommand)
{
    cPartition &p = f->Partition();
    p.InsererPisteApres(p.PremierePiste);
    // The chord at fret 9 in bar 1 of track 2 must be replaced by the import; the cursor on track
    // 2 picks the target track.
    AjouterAccord(MesureDe(p, *p.PisteNumero(2), 1), 0, {{1, 9}});
    rPosition pos;
    pos.NumPiste = 2;
    p.PlacerCurseur(pos);
    // QuandDialogue runs the lambda once a window of that class opens, and returns a flag that is
    // set when it has run.
    auto fait = QuandDialogue("TFImportASCII", [](QWidget *w) {
        auto *d = static_cast<TFImportASCII *>(w);
        d->Texte()->setPlainText(Riff);
        d->BoutonImporter()->click();
    });
    f->Executer("Fichier_Import_ASCII");
    EXPECT_TRUE(*fait);
    cPartition &q = f->Partition();
    EXPECT_TRUE(ScoreCoherent(q));
    EXPECT_TRUE(q.Modifie);
    EXPECT_EQ(q.NbMesures, 2);
    // The riff's first bar gives two beats (frets 0 and 3) where the single fret-9 beat was, and
    // its second bar adds a bar to the score.
    EXPECT_EQ(q.MesurePisteDe(1, 2)->NbAccords, 2);
    EXPECT_EQ(q.MesurePisteDe(1, 2)->PremierAccord->Notes[1]->Case, 0);
    EXPECT_EQ(q.MesurePisteDe(2, 2)->PremierAccord->Notes[1]->Case, 5);
    EXPECT_EQ(q.MesurePisteDe(1, 1)->PremierAccord->Etat, 0) << "track 1 untouched";
    EXPECT_EQ(q.Curseur.NumPiste, 2);
}

TEST_F(Fenetres, ARefusedTextLeavesTheScoreAsItWas)
{
    cPartition &p = f->Partition();
    AjouterAccord(MesureDe(p, *p.PremierePiste, 1), 0, {{1, 9}});
    const std::string avant = Octets(p);
    tReponse r;
    auto fait = QuandDialogue("TFImportASCII", [&r](QWidget *w) {
        auto *d = static_cast<TFImportASCII *>(w);
        // Four lines for a six-string track.
        d->Texte()->setPlainText("G|--5--|\nD|-----|\nA|-----|\nE|-----|");
        // Set inside the lambda because the refusal box appears while the import window is still
        // open.
        r = Repondre();
        d->BoutonImporter()->click();
        EXPECT_TRUE(d->isVisible()) << "the window stays open";
        // Closing the window is needed for the command, and so Executer, to return.
        d->reject();
    });
    f->Executer("Fichier_Import_ASCII");
    ASSERT_TRUE(*fait);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_EQ(r->Texte, "The blocks of string lines do not fit a track of 6 strings (the first "
                        "block has 4 lines). Import aborted.");
    EXPECT_EQ(Octets(f->Partition()), avant);
}

TEST_F(Fenetres, ImportSettingsAndReport)
{
    Config->TypeImport = 0;
    Config->NbTirets = 3;
    // The checks below show that the combo index equals NbTirets and that its text is the index
    // plus one. NbTirets 3 shows "4", and index 2 stores 2 and later shows "3".
    TFImportASCII d(6, 24, f.get());
    EXPECT_TRUE(d.Mode(ImportVariable)->isChecked());
    EXPECT_TRUE(d.ListeTirets()->isEnabled());
    EXPECT_EQ(d.ListeTirets()->currentText(), "4");
    d.ListeTirets()->setCurrentIndex(2);
    EXPECT_EQ(Config->NbTirets, 2);
    // A fixed mode disables the list and blanks it, but keeps NbTirets, so returning to the
    // variable mode shows "3" again.
    d.Mode(ImportCroches)->click();
    EXPECT_EQ(Config->TypeImport, ImportCroches);
    EXPECT_FALSE(d.ListeTirets()->isEnabled());
    EXPECT_EQ(d.ListeTirets()->currentIndex(), -1) << "shows nothing in a fixed mode";
    EXPECT_EQ(Config->NbTirets, 2);
    d.Mode(ImportVariable)->click();
    EXPECT_EQ(d.ListeTirets()->currentText(), "3");
    // The report follows the text: what was read and what was passed over.
    d.Texte()->setPlainText(QString(Riff) + " x2\n\ne|--1--|\nB|--1--|");
    d.Analyser();
    const QString r = d.Rapport()->toPlainText();
    EXPECT_TRUE(r.contains("1 systems read, 3 notes.")) << r.toStdString();
    EXPECT_TRUE(r.contains("Line 6, ignored: x2")) << r.toStdString();
    EXPECT_TRUE(r.contains("Line 8: the last system is cut short (2 lines) and was skipped."))
        << r.toStdString();
}

TEST_F(Fenetres, ImportOpensAFileOrSaysItCannot)
{
    const std::string chemin = Chemin("riff.tab");
    {
        QFile x(QString::fromStdString(chemin));
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write(Riff);
    }
    TFImportASCII d(6, 24, f.get());
    const QString legende = d.windowTitle();
    d.ChoisirFichierOuvrir = [&](const QString &) { return QString::fromStdString(chemin); };
    d.Ouvrir();
    EXPECT_EQ(d.Texte()->toPlainText(), Riff);
    EXPECT_EQ(d.windowTitle(), legende + " - riff.tab");
    tReponse r = Repondre();
    // A failed read returns false, shows one message and leaves the previous text in the box.
    EXPECT_FALSE(d.OuvrirFichier(Chemin("missing.tab")));
    EXPECT_EQ(r->Texte, "The file cannot be read. Import aborted.");
    EXPECT_EQ(d.Texte()->toPlainText(), Riff) << "the box keeps its text";
}

TEST_F(Fenetres, EnterInTheTextConfirmsTheWindow)
{
    TFImportASCII d(6, 24, f.get());
    d.Texte()->setPlainText(Riff);
    d.show();
    // Return in the text box accepts the window instead of inserting a line break; Resultat then
    // holds the parsed riff.
    QTest::keyClick(d.Texte(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Texte()->blockCount(), 6) << "no line was broken";
    EXPECT_EQ(d.Resultat().NbNotes, 3);
}

// ---------------------------------------------------------------- older version

TEST_F(Fenetres, ExportToTheOlderVersionThenOpenIt)
{
    cPartition &p = f->Partition();
    p.Informations->Titre = "Old times";
    AjouterAccord(MesureDe(p, *p.PremierePiste, 1), 0, {{2, 7}});
    // choix is the fixture's preset answer to the save dialog, and propose receives the name that
    // was offered.
    choix = QString::fromStdString(Chemin("old.plt"));
    f->Executer("Fichier_Export_PL220");
    EXPECT_EQ(propose, "Old times.plt");
    const std::string octets = LireTout(Chemin("old.plt"));
    ASSERT_GT(octets.size(), 31u);
    // Bytes 1 to 24 hold the format header; byte 0 is not checked.
    EXPECT_EQ(octets.substr(1, 24), "FICHIER PLECTORIUM v2.21");
    // The exported score is marked saved before another file is opened in its place.
    p.MarquerEnregistre();
    ASSERT_TRUE(f->OuvrirChemin(Chemin("old.plt")));
    cPartition &q = f->Partition();
    // The file opened from the older format gets the .pl3 name and opens marked modified, while
    // the .plt path is the one put at the top of the recent files list.
    EXPECT_EQ(q.NomFichier, "old.pl3");
    EXPECT_TRUE(q.Modifie) << "an older file opens modified";
    EXPECT_EQ(Config->Fichier[0], Chemin("old.plt")) << "the older file heads the recent list";
    EXPECT_EQ(q.MesurePisteDe(1, 1)->PremierAccord->Notes[2]->Case, 7);
}

TEST_F(Fenetres, ExportToTheOlderVersionWarnsBeforeLosingBeats)
{
    cPartition &p = f->Partition();
    cMesurePiste &mp = MesureDe(p, *p.PremierePiste, 1);
    // Sixty-five beats in one bar, more than the older format can hold, which raises the warning
    // before export.
    for (int i = 0; i < 65; ++i)
        AjouterAccord(mp, 4, {{1, 1}});
    choix = QString::fromStdString(Chemin("cut.plt"));
    // A Cancel answer to the warning stops the export before the save dialog, so no dialog opens
    // and no file is written. OK on the next run lets the export go on.
    tReponse r = Repondre(ResAnnuler);
    f->Executer("Fichier_Export_PL220");
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_EQ(r->Texte.rfind("The Plectorium 2.2 format cannot hold", 0), 0u) << r->Texte;
    EXPECT_EQ(nbDialogues, 0);
    EXPECT_FALSE(QFile::exists(choix));
    r = Repondre(ResOK);
    f->Executer("Fichier_Export_PL220");
    EXPECT_TRUE(QFile::exists(choix));
}

} // namespace
