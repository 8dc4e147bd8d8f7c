// Output devices: the recording device, the RtMidi ports and the list the layer offers.
#include "playback/uPeripheriques.h"

#include <alsa/asoundlib.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "fileio/uEcritureSure.h"
#include "playback/uSynthInterne.h"

// ------------------------------------------------------------------ recording device

void cJournalCapture::Ajouter(double ms, int port, const uint8_t *octets, int n)
{
    // Formats one capture line: the time with three decimals, the port, then each byte as two hex
    // digits. For example, 12.5 ms on port 2 with bytes 90 3c 64 gives "12.500,2,90,3c,64".
    char tampon[64];
    int k = std::snprintf(tampon, sizeof tampon, "%.3f,%d", ms, port);
    // Bytes stop being added once fewer than four characters remain, which leaves room for one
    // more ",xx" and the terminator, so a long message is cut short in its line.
    for (int i = 0; i < n && k < int(sizeof tampon) - 4; ++i)
        k += std::snprintf(tampon + k, sizeof tampon - k, ",%02x", octets[i]);
    // The line is built before the lock is taken, so only the append and the change flag are
    // serialized between sending threads.
    std::lock_guard<std::mutex> l(Verrou);
    Texte.emplace_back(tampon, k);
    Change = true;
}

// Returns a copy taken under the lock, so the caller can read it while sends go on.
std::vector<std::string> cJournalCapture::Lignes() const
{
    std::lock_guard<std::mutex> l(Verrou);
    return Texte;
}

void cJournalCapture::Vider()
{
    std::lock_guard<std::mutex> l(Verrou);
    Texte.clear();
    // Clearing counts as a change, so the next Ecrire writes an empty file over the previous one.
    Change = true;
}

// Reports success without writing when no path is set or nothing changed since the last write; the
// text is gathered under the lock and written outside it.
bool cJournalCapture::Ecrire()
{
    std::string tout;
    {
        std::lock_guard<std::mutex> l(Verrou);
        if (Chemin.empty() || !Change)
            return true;
        for (const std::string &s : Texte)
            (tout += s) += '\n';
        Change = false;
    }
    return EcrireFichierSur(Chemin, tout);
}

// Reste limits how many messages are accepted: 0 refuses every send, a positive count is used up
// one per message, and a negative value never runs out.
bool cPeripheriqueCapture::Envoyer(const uint8_t *octets, int n, double ms)
{
    if (Reste == 0)
        return false;
    if (Reste > 0)
        --Reste;
    Journal->Ajouter(ms, Port, octets, n);
    return true;
}

std::string CheminCaptureEnvironnement()
{
    const char *v = std::getenv("PLECTORIUM_MIDI_CAPTURE");
    return v ? std::string(v) : std::string();
}

std::shared_ptr<cJournalCapture> JournalEnvironnement()
{
    // Built once, on the first call, from the environment variable; every later call and every
    // capture device share this journal, or get null when the variable is unset or empty.
    static std::shared_ptr<cJournalCapture> j = [] {
        const std::string c = CheminCaptureEnvironnement();
        return c.empty() ? nullptr : std::make_shared<cJournalCapture>(c);
    }();
    return j;
}

// ------------------------------------------------------------------ RtMidi ports

namespace {

class cPortRtMidi : public iPeripheriqueSortie {
public:
    cPortRtMidi(std::unique_ptr<RtMidiOut> s, std::shared_ptr<std::atomic<bool>> e)
        : Sortie(std::move(s)), Erreur(std::move(e))
    {
    }
    // A send fails when RtMidi throws or once the error callback has flagged the port; nothing
    // clears the flag, so a port that failed keeps reporting failure.
    bool Envoyer(const uint8_t *octets, int n, double) override
    {
        try {
            Sortie->sendMessage(octets, static_cast<std::size_t>(n));
        } catch (const RtMidiError &) {
            return false;
        }
        return !Erreur->load();
    }

private:
    std::unique_ptr<RtMidiOut> Sortie;
    std::shared_ptr<std::atomic<bool>> Erreur;
};

void ErreurRtMidi(RtMidiError::Type type, const std::string &, void *donnees)
{
    // Warnings are ignored; any other error type marks the port as failed.
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
        static_cast<std::atomic<bool> *>(donnees)->store(true);
}

// A port that is there but refuses gives no cause of its own: another program most likely
// holds it. One that is no longer listed was unplugged.
std::unique_ptr<iPeripheriqueSortie> OuvrirRtMidi(const std::string &nom, std::string &cle)
{
    cle.clear();
    try {
        // The flag is shared with the port object, so the raw pointer given to the callback stays
        // valid as long as the RtMidiOut that calls it.
        auto erreurs = std::make_shared<std::atomic<bool>>(false);
        auto s = std::make_unique<RtMidiOut>(RtMidi::UNSPECIFIED, "Plectorium");
        s->setErrorCallback(ErreurRtMidi, erreurs.get());
        // Ports are found by name: their numbers move when devices come and go.
        for (unsigned i = 0; i < s->getPortCount(); ++i)
            if (s->getPortName(i) == nom) {
                s->openPort(i, "Plectorium");
                // An error reported through the callback during openPort, or a port left closed,
                // returns null with the key still empty: a refusal with no cause of its own.
                if (erreurs->load() || !s->isPortOpen())
                    return nullptr;
                return std::make_unique<cPortRtMidi>(std::move(s), erreurs);
            }
        // Reached only when no listed port has this name.
        cle = ClePeripheriqueAbsent;
    } catch (const RtMidiError &) {
        // Refused: no cause to add.
    }
    return nullptr;
}

} // namespace

// RtMidi prints its own error before throwing where no sequencer exists: ask ALSA first.
bool SequenceurPresent()
{
    snd_seq_t *seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
        return false;
    snd_seq_close(seq);
    return true;
}

std::vector<std::string> PortsRtMidi()
{
    std::vector<std::string> noms;
    // ALSA's own error messages are silenced before probing for a sequencer.
    TaireJournauxAudio();
    if (!SequenceurPresent())
        return noms;
    try {
        RtMidiOut s(RtMidi::UNSPECIFIED, "Plectorium");
        std::atomic<bool> erreur{false};
        // The callback takes any error here; the flag is never read, since only the names are
        // wanted.
        s.setErrorCallback(ErreurRtMidi, &erreur);
        for (unsigned i = 0; i < s.getPortCount(); ++i)
            noms.push_back(s.getPortName(i));
    } catch (const RtMidiError &) {
        // No MIDI sequencer on this machine: simply no ports.
    }
    return noms;
}

std::vector<rPeripherique> ListerPeripheriques(const std::string &soundFontReglage)
{
    TaireJournauxAudio();
    std::vector<rPeripherique> v;
    const std::string sf = CheminSoundFont(soundFontReglage);
    // The built-in synthesizer comes first in the list, and only when a SoundFont file was found;
    // its opener ignores the port number.
    if (!sf.empty())
        v.push_back({NomSynthInterne, [sf](int, std::string &cle) {
                         return std::unique_ptr<iPeripheriqueSortie>(
                             cSynthInterne::Ouvrir(sf, true, cle));
                     }});
    // Each opener keeps the port's name, not its index, and looks the name up again when called.
    for (const std::string &nom : PortsRtMidi())
        v.push_back({nom, [nom](int, std::string &cle) { return OuvrirRtMidi(nom, cle); }});
    // With capture on, every listed device opens as a capture device on the shared journal, and
    // the port number given to the opener tags its lines. A single entry is added when nothing was
    // found, so capture still has a device to open.
    if (auto j = JournalEnvironnement()) {
        if (v.empty())
            v.push_back({"MIDI capture", nullptr});
        for (rPeripherique &p : v)
            p.Ouvrir = [j](int port, std::string &) {
                return std::unique_ptr<iPeripheriqueSortie>(
                    std::make_unique<cPeripheriqueCapture>(j, port));
            };
    }
    return v;
}
