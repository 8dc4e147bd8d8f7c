// Recovery copies: while the score has unsaved changes a copy is written now and then beside
// the settings, so that a crash or a power cut loses at most a minute of work. A clean exit or a
// save removes it; the next start offers back a copy left by an instance that is gone.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class cPartition;
class cListeAccordsImpression;

struct rRecuperation {
    std::string Copie;         // the score copy (a native file)
    std::string Origine;       // the file it belongs to, empty for an untitled score
    std::time_t Date = 0;      // when the copy was written
    std::string Jeton;         // the run that wrote it
};

// The copies of one run live in `dossier`, named after a token drawn for that run: process ids
// repeat from one start to the next in containers and sandboxes. While the run lives it holds a
// lock on a companion file of its copy; a copy whose lock nobody holds belongs to a run that is
// gone (a crash frees the lock with the process).
class cRecuperation {
public:
    explicit cRecuperation(std::string dossier);
    // Lets the lock go but leaves the files, as a crash would.
    ~cRecuperation();
    cRecuperation(const cRecuperation &) = delete;
    cRecuperation &operator=(const cRecuperation &) = delete;

    // Writes the copy and the name of the file it belongs to; false (nothing half-written) on
    // failure.
    bool Ecrire(const cPartition &p, const cListeAccordsImpression &liste);
    // Removes this run's copy (after a save or at a clean exit).
    void Supprimer();
    const std::string &CheminCopie() const { return Copie; }
    const std::string &Jeton() const { return JetonRun; }

private:
    std::string Dossier, JetonRun, Copie, Origine, Verrou;
    int DescripteurVerrou = -1;

    bool Verrouiller();
    void Deverrouiller();
};

// Copies left in `dossier` by runs that no longer live, newest first. A copy older than the
// file it belongs to (saved since by someone) is removed rather than offered.
std::vector<rRecuperation> RecuperationsAOffrir(const std::string &dossier);
// Removes a copy and its companion files.
void SupprimerRecuperation(const rRecuperation &r);
