// Recovery copies belong to a run, not to a process id: ids repeat from one start to the next in
// containers, and a live run's copy must never be taken for a crashed one's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/uRecuperation.h"
#include "chords/uListeAccordsImpression.h"
#include "config/DossierTemp.h"
#include "model/uPartition.h"

namespace {

struct rTravail {
    cPartition p;
    cListeAccordsImpression liste;
    explicit rTravail(const char *titre)
    {
        p.Nouveau();
        p.Informations->Titre = titre;
    }
};

std::string Dossier(const cDossierTemp &d) { return d.Chemin.substr(0, d.Chemin.size() - 1); }

TEST(Recuperation, RunsOfOneProcessIdKeepTheirOwnCopies)
{
    cDossierTemp d;
    rTravail a("first run"), b("second run");
    std::string jetonGone;
    {
        cRecuperation crashed(Dossier(d));
        ASSERT_TRUE(crashed.Ecrire(a.p, a.liste));
        jetonGone = crashed.Jeton();
    } // the run ends without removing its copy, as a crash would
    cRecuperation vivant(Dossier(d)); // same process id, as the next start in a container
    ASSERT_TRUE(vivant.Ecrire(b.p, b.liste));
    EXPECT_NE(vivant.Jeton(), jetonGone);
    EXPECT_NE(vivant.CheminCopie(), Dossier(d) + "/recovery-" + jetonGone + ".pl3");

    const auto offertes = RecuperationsAOffrir(Dossier(d));
    ASSERT_EQ(offertes.size(), 1u) << "the live run's copy is not offered";
    EXPECT_EQ(offertes[0].Jeton, jetonGone);
    EXPECT_TRUE(std::filesystem::exists(vivant.CheminCopie()));

    SupprimerRecuperation(offertes[0]);
    EXPECT_TRUE(RecuperationsAOffrir(Dossier(d)).empty());
    vivant.Supprimer();
    EXPECT_TRUE(std::filesystem::is_empty(Dossier(d))) << "no companion file stays behind";
}

TEST(Recuperation, ALockedCopyIsLiveAndACopyWithoutLockIsGone)
{
    cDossierTemp d;
    // A copy named by an earlier version (a process id, no lock file): nobody holds it.
    rTravail a("old");
    {
        cRecuperation r(Dossier(d));
        ASSERT_TRUE(r.Ecrire(a.p, a.liste));
        std::filesystem::rename(r.CheminCopie(), Dossier(d) + "/recovery-4242.pl3");
        r.Supprimer();
    }
    d.Ecrire("recovery-4242.origin", "");
    // Names that are not copies of this program.
    d.Ecrire("recovery-.pl3", "x");
    d.Ecrire("recovery-a b.pl3", "x");
    const auto offertes = RecuperationsAOffrir(Dossier(d));
    ASSERT_EQ(offertes.size(), 1u);
    EXPECT_EQ(offertes[0].Jeton, "4242");
    EXPECT_TRUE(offertes[0].Origine.empty());
}

} // namespace
