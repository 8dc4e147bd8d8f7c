// The document lifecycle: New, Open, Save, Save As, the save-changes prompt, recent files, the
// command line; the score's properties; help and about.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>

#include <ctime>

#include "app/uDocument.h"
#include "app/ui/DlgAide.h"
#include "app/ui/DlgScoreInfo.h"
#include "app/ui/Main.h"
#include "app/ui/uModules.h"
#include "chords/uListeAccordsImpression.h"
#include "config/uConfig.h"
#include "config/uEmplacements.h"
#include "config/uPatch.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uTexteUI.h"
#include "fileio/uFichierPLT.h"

namespace {
std::string T(const std::string &cle) { return Traduction(cle); }
bool Existe(const std::string &chemin) { return QFileInfo::exists(CheminQt(chemin)); }

// Compares the tail of `s` case-insensitively against `fin`, which must be given in lower case.
// For example, "Song.PLT" with ".plt" lowers ".PLT" to ".plt" and matches. A string shorter than
// the suffix returns false before `substr` could be given a negative offset.
bool FinitPar(const std::string &s, const char *fin)
{
    const std::string f(fin);
    if (s.size() < f.size())
        return false;
    std::string e = s.substr(s.size() - f.size());
    for (char &c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == f;
}
} // namespace

// A warning box whose default button is No; only an explicit Yes allows the overwrite.
bool TMainForm::ConfirmerRemplacement(const std::string &chemin)
{
    return MyMsg(T("Dlg-Avertissement"),
                 RemplacerParam(T("Fichier-ExisteDeja"), NomFichierPourMessage(chemin)) + "\r\r" +
                     T("Fichier-Remplacer"),
                 MsgAvertissement, DefNon, BtOui | BtNon) == ResOui;
}

// An empty result means the user gave up, either in the file dialog or at the overwrite question;
// callers read it as "do not export".
std::string TMainForm::ChoisirFichierExport(const std::string &propose, const QString &filtre)
{
    const QString choisi = ChoisirFichier(true, CheminQt(propose), filtre);
    if (choisi.isEmpty())
        return {};
    const std::string chemin = CheminDepuisQt(choisi);
    if (Existe(chemin) && !ConfirmerRemplacement(chemin))
        return {};
    return chemin;
}

// Writes the score and its print chord list. On failure `EnregistrerFichier` fills `cle` with a
// message key, which is shown in the error box. The modified flag is left alone; callers mark the
// score saved themselves.
bool TMainForm::Enregistrer(const std::string &chemin)
{
    std::string cle;
    const cPartition &p = Doc.Partition();
    if (!EnregistrerFichier(p, p.AccordsImpression, chemin, cle)) {
        MyMsgCle("Dlg-Erreur", cle, MsgErreur, DefOK, BtOK);
        return false;
    }
    return true;
}

// A score with no path falls through to the dialog. `CheminAConfirmer` holds the ".pl3" path that
// `OuvrirChemin` gave an older file, so the first save there asks before overwriting an existing
// file. Clearing it after success stops later saves from asking again.
bool TMainForm::EnregistrerSousSonNom()
{
    const cPartition &p = Doc.Partition();
    if (p.Chemin.empty())
        return EnregistrerAvecDialogue(false);
    if (p.Chemin == CheminAConfirmer && Existe(p.Chemin) && !ConfirmerRemplacement(p.Chemin))
        return false;
    if (!Enregistrer(p.Chemin))
        return false;
    CheminAConfirmer.clear();
    return true;
}

bool TMainForm::EnregistrerAvecDialogue(bool sousAutreNom)
{
    cPartition &p = Doc.Partition();
    QString propose;
    if (!p.Chemin.empty())
        propose = CheminQt(p.Chemin);
    else
        propose = VersQt(NomProposeDepuisTitre(p.Informations->Titre));
    // The dialog is seeded with the current path, or with a name derived from the title for an
    // untitled score.
    const QString choisi = ChoisirFichier(true, propose, QString());
    if (choisi.isEmpty())
        return false;
    const std::string chemin = CheminDepuisQt(choisi);
    // Only Save As to the score's own current path skips the overwrite question. A plain first
    // save asks whenever the chosen file exists, even if it is the proposed one.
    if ((!sousAutreNom || chemin != p.Chemin) && Existe(chemin) && !ConfirmerRemplacement(chemin))
        return false;
    const std::string ancienChemin = p.Chemin, ancienNom = p.NomFichier;
    p.Chemin = chemin;
    p.NomFichier = PartieNomFichier(chemin);
    if (!Enregistrer(chemin)) {
        p.Chemin = ancienChemin; // a failed save never leaves a new name on the score
        p.NomFichier = ancienNom;
        return false;
    }
    CheminAConfirmer.clear();
    return true;
}

// Returns false only when the user cancels or the save fails, and callers then abort. An
// unmodified or blank score skips the question, since `reponse` stays `ResNon`.
bool TMainForm::DemanderEnregistrement()
{
    cPartition &p = Doc.Partition();
    int reponse = ResNon;
    if (p.Modifie && !p.Vierge)
        reponse = MyMsg(T("Dlg-Confirmation"),
                        RemplacerParam(T("Fichier-EnregistrerModif"),
                                       NomPourQuestion(p, T("Fichier-SansNom"))),
                        MsgConfirmation, DefOui, BtOui | BtNon | BtAnnuler);
    if (reponse == ResAnnuler)
        return false;
    if (reponse == ResOui) {
        if (!EnregistrerSousSonNom())
            return false;
        p.MarquerEnregistre();
    }
    // This runs after No as well as Yes, so the outgoing score's file reaches the recent list
    // before it is replaced.
    if (!p.Chemin.empty()) {
        AjouterFichierRecent(Config->Fichier, p.Chemin, Existe(p.Chemin));
        AfficherFichiersRecents();
    }
    return true;
}

// Puts the cursor at a default `rPosition`, redraws everything and refreshes the title and tempo
// box.
void TMainForm::ApresNouvellePartition()
{
    rPosition debut;
    Doc.Partition().PlacerCurseur(debut);
    Actualiser(true);
    MettreAJourTitre();
}

void TMainForm::FichierNouveau()
{
    if (!DemanderEnregistrement())
        return;
    Doc.Nouvelle();
    ApresNouvellePartition();
    // The new score's properties dialog opens at once through the command registry.
    Executer("Fichier_Proprietes");
}

// `Doc.Ouvrir` reads through the given lambda and keeps the current score when reading fails.
bool TMainForm::OuvrirChemin(const std::string &chemin)
{
    std::string cle;
    const bool ok = Doc.Ouvrir(
        chemin,
        [](const std::string &c, cPartition &p, cListeAccordsImpression &l, std::string &k) {
            return OuvrirFichier(p, l, c, k);
        },
        cle);
    if (!ok) {
        // The score on screen is the one the user had; nothing of the damaged file is kept.
        MyMsgCle("Dlg-Erreur", cle, MsgErreur, DefOK, BtOK, NomFichierPourMessage(chemin));
        return false;
    }
    cPartition &p = Doc.Partition();
    // The score is marked saved first; for an older ".plt" file the block below turns it back to
    // modified.
    p.MarquerEnregistre();
    CheminAConfirmer.clear();
    // An older file now carries a ".pl3" name the user never chose; a file of that name may
    // exist already.
    if (FinitPar(chemin, ".plt")) {
        CheminAConfirmer = p.Chemin;
        // The older file itself is what the recent list remembers.
        AjouterFichierRecent(Config->Fichier, chemin, true);
        AfficherFichiersRecents();
        // Being modified and non-blank, the converted score prompts on close, and Save is enabled.
        p.Modifie = true;
        p.Vierge = false;
        EtatEnregistrer(true);
    }
    Config->Repertoire = CheminDepuisQt(QFileInfo(CheminQt(chemin)).absolutePath());
    ApresNouvellePartition();
    return true;
}

void TMainForm::FichierOuvrir()
{
    if (!DemanderEnregistrement())
        return;
    // The save question comes before the file dialog, so cancelling the dialog still leaves any
    // save already done.
    const QString choisi = ChoisirFichier(false, QString(), QString());
    if (!choisi.isEmpty())
        OuvrirChemin(CheminDepuisQt(choisi));
}

bool TMainForm::FichierEnregistrer()
{
    const bool ok = EnregistrerSousSonNom();
    // The score is marked saved only after a successful write; false covers both cancel and
    // failure.
    if (ok)
        Doc.Partition().MarquerEnregistre();
    return ok;
}

bool TMainForm::FichierEnregistrerSous()
{
    const bool ok = EnregistrerAvecDialogue(true);
    // As with Save: only a written file clears the modified state.
    if (ok)
        Doc.Partition().MarquerEnregistre();
    return ok;
}

// Five slots. Each entry of `Recents` is an array of actions indexed by slot, and null actions are
// skipped. An empty slot hides its action. The separator shows only when at least one slot holds a
// path.
void TMainForm::AfficherFichiersRecents()
{
    bool un = false;
    for (int k = 0; k < 5; ++k) {
        const std::string &f = Config->Fichier[k];
        un = un || !f.empty();
        for (auto &menu : Recents) {
            if (!menu[k])
                continue;
            // Labels are numbered from 1, so slot 0 becomes entry 1.
            menu[k]->setText(QString::fromUtf8(LibelleFichierRecent(k + 1, f).c_str()));
            menu[k]->setVisible(!f.empty());
        }
    }
    if (SeparateurRecents)
        SeparateurRecents->setVisible(un);
}

void TMainForm::OuvrirFichierRecent(int k)
{
    // `k` is 1-based, so entry 1 reads `Fichier[0]`.
    const std::string chemin = Config->Fichier[k - 1];
    // The existence check comes before the save question, so a missing file costs the user
    // nothing.
    if (!Existe(chemin)) {
        MyMsgCle("Dlg-Erreur", "Fichier-Introuvable", MsgErreur, DefOK, BtOK,
                 NomFichierPourMessage(chemin));
        return; // the entry stays in the list
    }
    if (DemanderEnregistrement())
        OuvrirChemin(chemin);
}

void TMainForm::OuvrirLigneCommande(const std::vector<std::string> &args)
{
    if (args.empty())
        return;
    std::string chemin;
    // The arguments are joined with single spaces so that a path split at its spaces is rebuilt,
    // e.g. {"My","Song.pl3"} becomes "My Song.pl3". Runs of several spaces come back as one.
    for (const std::string &a : args)
        chemin += (chemin.empty() ? "" : " ") + a;
    // Relative to where the program was started, whatever directory it has moved to since.
    chemin = CheminDepuisQt(QDir(RepertoireDepart).absoluteFilePath(CheminQt(chemin)));
    if (!Existe(chemin)) {
        MyMsgCle("Dlg-Erreur", "Fichier-Introuvable", MsgErreur, DefOK, BtOK,
                 NomFichierPourMessage(chemin));
        return;
    }
    OuvrirChemin(chemin);
}

void TMainForm::MettreAJourTitre()
{
    setWindowTitle(QString::fromUtf8(TitreFenetre(Doc.Partition(), T("Fichier-SansNom")).c_str()));
    if (SpinEdit_Tempo) {
        // Showing the score's tempo is not an edit of it.
        const QSignalBlocker b(SpinEdit_Tempo);
        SpinEdit_Tempo->setValue(Doc.Partition().Tempo);
    }
}

// Only a modified, non-blank score gets a recovery copy.
void TMainForm::EcrireRecuperation()
{
    const cPartition &p = Doc.Partition();
    if (p.Modifie && !p.Vierge)
        Recuperation->Ecrire(p, p.AccordsImpression);
}

// Copies found beside the configuration file are offered one by one. A declined or unreadable copy
// is deleted. The first copy accepted and read successfully ends the loop, and any later copies
// are left for another time. Returns false when nothing was restored.
bool TMainForm::ProposerRecuperation()
{
    for (const rRecuperation &r :
         RecuperationsAOffrir(CheminDepuisQt(QFileInfo(CheminQt(CheminConfiguration())).absolutePath()))) {
        char date[32];
        // The copy's time is shown in local time in the question.
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&r.Date));
        const std::string nom =
            r.Origine.empty() ? T("Fichier-SansNom") : NomFichierPourMessage(r.Origine);
        const int reponse =
            MyMsg(T("Dlg-Confirmation"), RemplacerParam(T("Fichier-Recuperation"), nom, date),
                  MsgConfirmation, DefOui, BtOui | BtNon);
        if (reponse != ResOui) {
            SupprimerRecuperation(r);
            continue;
        }
        std::string cle;
        if (!Doc.Ouvrir(
                r.Copie,
                [](const std::string &c, cPartition &p, cListeAccordsImpression &l,
                   std::string &k) { return OuvrirFichier(p, l, c, k); },
                cle)) {
            MyMsgCle("Dlg-Erreur", cle, MsgErreur, DefOK, BtOK, NomFichierPourMessage(r.Copie));
            SupprimerRecuperation(r);
            continue;
        }
        cPartition &p = Doc.Partition();
        // The restored score takes back its original path, which is empty for an untitled score.
        // It stays modified, so it must be saved explicitly.
        p.Chemin = r.Origine;
        p.NomFichier = r.Origine.empty() ? std::string() : PartieNomFichier(r.Origine);
        p.Modifie = true;
        p.Vierge = false;
        EtatEnregistrer(true);
        // This instance keeps the work from now on; the old copy can go.
        EcrireRecuperation();
        SupprimerRecuperation(r);
        ApresNouvellePartition();
        return true;
    }
    return false;
}

void EnregistrerCommandesFichier(TMainForm &f)
{
    // Wraps handlers without arguments into the registry's handlers that take a tag, discarding
    // the tag.
    auto cmd = [&f](const char *nom, std::function<void()> fn) {
        f.EnregistrerCommande(nom, [fn](int) { fn(); });
    };
    cmd("Fichier_Nouveau", [&f] { f.FichierNouveau(); });
    cmd("Fichier_Ouvrir", [&f] { f.FichierOuvrir(); });
    cmd("Fichier_Enregistrer", [&f] { f.FichierEnregistrer(); });
    cmd("Fichier_EnregistrerSous", [&f] { f.FichierEnregistrerSous(); });
    cmd("Fichier_Quitter", [&f] { f.close(); });
    cmd("Fichier_Proprietes", [&f] {
        TFScoreInfo d(*f.Partition().Informations, Config->DefInfo, &f);
        // Only an accepted dialog marks the score modified and notifies the document; the track
        // bar is then refreshed.
        if (d.exec() == QDialog::Accepted) {
            f.Partition().MarquerModifie();
            f.Document().Edite();
            f.ActualiserBarrePistes();
        }
    });
    cmd("Aide_Index", [&f] { TFAide::Montrer(&f, FichierAideCourant()); });
    cmd("Aide_APropos", [] {
        // The version, and who wrote the language patch in use.
        MyMsg("Plectorium", "Plectorium 3.0\r\r" + AuteurPatch(), MsgInformation, DefOK, BtOK);
    });
    for (const char *aide : {"Aide_English", "Aide_Francais", "Aide_Deutsch"})
        f.EnregistrerCommande(aide, [](int tag) {
            Config->HelpFile = tag;
            SelectionnerFichierAide(tag);
        });
    // The check mark follows the stored value: 1 is French, 3 is German, and any other value is
    // English.
    f.Action(Config->HelpFile == 1   ? "Aide_Francais"
             : Config->HelpFile == 3 ? "Aide_Deutsch"
                                     : "Aide_English")
        ->setChecked(true);
}
