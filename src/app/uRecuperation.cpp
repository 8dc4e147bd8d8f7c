#include "app/uRecuperation.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "chords/uListeAccordsImpression.h"
#include "fileio/uEcritureSure.h"
#include "fileio/uFichierPLT.h"
#include "model/uPartition.h"

namespace {
const std::string Prefixe = "recovery-";
const std::string ExtCopie = ".pl3";
const std::string ExtOrigine = ".origin";
const std::string ExtVerrou = ".lock";

std::string Nom(const std::string &dossier, const std::string &jeton, const std::string &ext)
{
    return dossier + "/" + Prefixe + jeton + ext;
}

// 64 random bits in hex, with the time mixed in should the random device be weak.
std::string NouveauJeton()
{
    std::random_device rd;
    std::uint64_t v = (std::uint64_t(rd()) << 32) ^ rd();
    v ^= static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() * 0x9E3779B97F4A7C15ull);
    v ^= std::uint64_t(::getpid()) << 17;
    char t[17];
    std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(v));
    return t;
}

bool JetonValide(const std::string &j)
{
    return !j.empty() && j.size() <= 32 && std::all_of(j.begin(), j.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

bool DateFichier(const std::string &chemin, std::time_t &date)
{
    struct stat st {};
    if (::stat(chemin.c_str(), &st) != 0)
        return false;
    date = st.st_mtime;
    return true;
}

std::string LireTexte(const std::string &chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Whether a run holds the lock of this copy. A missing lock file means no run does: the
// writer takes the lock before it writes the copy and drops it after removing the copy.
bool RunVivant(const std::string &verrou)
{
    const int fd = ::open(verrou.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool tenu = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // frees the lock if this call took it
    return tenu;
}
} // namespace

cRecuperation::cRecuperation(std::string dossier)
    : Dossier(std::move(dossier)), JetonRun(NouveauJeton()), Copie(Nom(Dossier, JetonRun, ExtCopie)),
      Origine(Nom(Dossier, JetonRun, ExtOrigine)), Verrou(Nom(Dossier, JetonRun, ExtVerrou))
{
}

cRecuperation::~cRecuperation()
{
    if (DescripteurVerrou >= 0)
        ::close(DescripteurVerrou);
}

bool cRecuperation::Verrouiller()
{
    if (DescripteurVerrou >= 0)
        return true;
    const int fd = ::open(Verrou.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    DescripteurVerrou = fd;
    return true;
}

void cRecuperation::Deverrouiller()
{
    if (DescripteurVerrou < 0)
        return;
    std::remove(Verrou.c_str());
    ::close(DescripteurVerrou);
    DescripteurVerrou = -1;
}

bool cRecuperation::Ecrire(const cPartition &p, const cListeAccordsImpression &liste)
{
    // Without the lock another start would take this live copy for a crashed one.
    if (!Verrouiller())
        return false;
    std::string image;
    EcrireFichierMemoire(p, liste, image);
    // The name first: a copy without its name would be offered as an untitled score.
    return EcrireFichierSur(Origine, p.Chemin) && EcrireFichierSur(Copie, image);
}

void cRecuperation::Supprimer()
{
    std::remove(Copie.c_str());
    std::remove(Origine.c_str());
    Deverrouiller();
}

std::vector<rRecuperation> RecuperationsAOffrir(const std::string &dossier)
{
    std::vector<rRecuperation> liste;
    DIR *d = ::opendir(dossier.c_str());
    if (!d)
        return liste;
    while (const dirent *e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.rfind(Prefixe, 0) != 0 || n.size() <= Prefixe.size() + ExtCopie.size() ||
            n.compare(n.size() - ExtCopie.size(), ExtCopie.size(), ExtCopie) != 0)
            continue;
        rRecuperation r;
        r.Jeton = n.substr(Prefixe.size(), n.size() - Prefixe.size() - ExtCopie.size());
        if (!JetonValide(r.Jeton) || RunVivant(Nom(dossier, r.Jeton, ExtVerrou)))
            continue;
        r.Copie = dossier + "/" + n;
        if (!DateFichier(r.Copie, r.Date))
            continue;
        r.Origine = LireTexte(Nom(dossier, r.Jeton, ExtOrigine));
        std::time_t dateOrigine;
        if (!r.Origine.empty() && DateFichier(r.Origine, dateOrigine) && dateOrigine >= r.Date) {
            SupprimerRecuperation(r); // the file was saved after the copy: nothing to recover
            continue;
        }
        liste.push_back(r);
    }
    ::closedir(d);
    std::sort(liste.begin(), liste.end(),
              [](const rRecuperation &a, const rRecuperation &b) { return a.Date > b.Date; });
    return liste;
}

void SupprimerRecuperation(const rRecuperation &r)
{
    const std::string base = r.Copie.substr(0, r.Copie.size() - ExtCopie.size());
    std::remove(r.Copie.c_str());
    std::remove((base + ExtOrigine).c_str());
    std::remove((base + ExtVerrou).c_str());
}
