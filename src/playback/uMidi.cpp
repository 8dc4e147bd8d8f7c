// The playback engine. Times in the output queues are ticks on the playback clock: the music
// starts after the count-down bar, and bar n + 1 is generated when the cursor enters bar n.
#include "playback/uMidi.h"

#include <algorithm>
#include <cmath>

#include "config/uConfig.h"
#include "model/uDurees.h"

namespace {
// Tells whether a status byte is a note-off (0x80), note-on (0x90) or pitch-bend (0xE0) message on
// any channel. EnvoyerJusquaPosition drops only these kinds for muted tracks, so program and
// controller changes still reach the device.
bool EstNoteOuRoue(uint8_t statut)
{
    // Masking with 0xF0 keeps the message kind and drops the channel nibble, so 0x93 becomes 0x90.
    const uint8_t t = statut & 0xF0;
    return t == 0x80 || t == 0x90 || t == 0xE0;
}
} // namespace

// The library is owned through the unique_ptr, while the interface pointer is only held and is
// cleared again by the destructor. Ports, outputs and failure flags are indexed from 1 to
// MaxPorts.
cMidi::cMidi(std::unique_ptr<cBibliothequeMidi> bibliotheque, iInterfaceLecture *interface)
    : Gen(nullptr), Biblio(std::move(bibliotheque)), Interface(interface)
{
    for (int n = 1; n <= MaxPorts; ++n)
        Ports[n].NomPeripherique = TexteAucunPort;
}

cMidi::~cMidi()
{
    // The interface is dropped first, then the notification handler is detached, before the clock
    // is stopped and each open output is closed.
    Interface = nullptr;
    if (Biblio) {
        Biblio->DefinirNotification(nullptr);
        if (Sync)
            Biblio->StopSync(Sync);
        for (int n = 1; n <= MaxPorts; ++n)
            if (Sorties[n])
                Biblio->CloseMidiOut(Sorties[n]);
    }
    Gen.LibererListes();
}

// ------------------------------------------------------------------ set-up

void cMidi::Initialiser(const std::array<std::string, 4> &midiOut,
                        const std::array<std::string, 4> &patchInstr,
                        const std::array<bool, 4> &limitBend, const std::string &aucunPort,
                        const std::string &aucunPatch, const std::string &patchNonTrouve)
{
    // The device list is rebuilt from the library in device-number order. Ports[n].Peripherique is
    // an index into this list, with -1 meaning no device.
    NomsPeripheriques.clear();
    for (int i = 0; i < Biblio->GetNumOutDevices(); ++i)
        NomsPeripheriques.push_back(Biblio->GetMidiOutDescription(i));
    // The global qualifier reaches the free function rather than the member of the same name.
    NomsPatchs = ::NomsPatchs();
    TexteAucunPort = "-" + aucunPort + "-";
    // Every port is reset to no device and no patch before the defaults and the saved settings are
    // applied.
    for (int n = 1; n <= MaxPorts; ++n) {
        Ports[n].Peripherique = -1;
        Ports[n].NomPeripherique = TexteAucunPort;
        Ports[n].Patch.Nom.clear();
    }
    // Default when any device exists: port 1 gets device 0 and the "General MIDI" patch if it is
    // listed, otherwise the first patch.
    if (!NomsPeripheriques.empty()) {
        Ports[1].Peripherique = 0;
        Ports[1].NomPeripherique = NomsPeripheriques[0];
        const auto gm = std::find(NomsPatchs.begin(), NomsPatchs.end(), "General MIDI");
        if (gm != NomsPatchs.end())
            Ports[1].Patch.Nom = *gm;
        else if (!NomsPatchs.empty())
            Ports[1].Patch.Nom = NomsPatchs.front();
    }
    // A saved name overrides the default only when it is non-empty and still listed. A device that
    // has since gone leaves the port at its default: device 0 for port 1, no device for the
    // others.
    for (int n = 1; n <= MaxPorts; ++n) {
        const auto d = std::find(NomsPeripheriques.begin(), NomsPeripheriques.end(), midiOut[n - 1]);
        if (!midiOut[n - 1].empty() && d != NomsPeripheriques.end()) {
            Ports[n].Peripherique = static_cast<int>(d - NomsPeripheriques.begin());
            Ports[n].NomPeripherique = *d;
        }
        const auto p = std::find(NomsPatchs.begin(), NomsPatchs.end(), patchInstr[n - 1]);
        if (!patchInstr[n - 1].empty() && p != NomsPatchs.end())
            Ports[n].Patch.Nom = *p;
        // Charger runs for every port, even with an empty patch name, and receives the texts for
        // no patch and for a patch that was not found.
        Ports[n].Patch.Charger(aucunPatch, patchNonTrouve);
        Gen.Options.LimitBend[n] = limitBend[n - 1];
    }
    // The factor is stored but left inactive, so the tempo stays unscaled until ChoisirFacteur or
    // BasculerFacteur(true).
    FacteurTempo = 0.5;
    FacteurActif = false;
    Gen.PisteMetronome.Muet = true;
}

void cMidi::LireReglages(const cConfig &c)
{
    Gen.Options.PlayRepeats = c.PlayRepeats;
    Gen.Options.PlayEffects = c.PlayEffects;
    Gen.Options.ExportRepeats = c.ExportRepeats;
    Gen.Options.ExportEffects = c.ExportEffects;
    Gen.Options.MetronomeVolume = c.MetronomeVolume;
    Gen.Options.DifferentMetronomeFirstSound = c.DifferentMetronomeFirstSound;
    // The configuration arrays are 0-based and the ports 1-based, hence the n - 1.
    for (int n = 1; n <= MaxPorts; ++n)
        Gen.Options.LimitBend[n] = c.LimitBend[n - 1];
    Metronome(c.Metronome);
    CountDown = c.CountDown;
    JouerPendantSaisie = c.JouerPendantSaisie;
}

void cMidi::EcrireReglages(cConfig &c) const
{
    for (int n = 1; n <= MaxPorts; ++n) {
        // A port without a device is saved as an empty name, which Initialiser skips, leaving that
        // port at its default.
        c.MidiOut[n - 1] = Ports[n].Peripherique >= 0 ? Ports[n].NomPeripherique : std::string();
        c.PatchInstr[n - 1] = Ports[n].Patch.Nom;
        c.LimitBend[n - 1] = Gen.Options.LimitBend[n];
    }
}

void cMidi::ChangerPartition(cPartition *p)
{
    // Playback stops before the lists are freed. MP and Acc pointed into the old score and are
    // cleared, and the emptied play order makes MesureA return 1 until Demarrer rebuilds it.
    Arreter();
    Gen.LibererListes();
    MP = nullptr;
    Acc = nullptr;
    Gen.Partition = p;
    Gen.OrdreLecture.clear();
    if (p)
        TempoCourant = Gen.TempoCourant = p->Tempo;
}

void cMidi::ChoisirPeripherique(int port, int peripherique)
{
    // Ports outside 1..MaxPorts are ignored.
    if (port < 1 || port > MaxPorts)
        return;
    Arreter();
    // An open output is closed so that the next OuvrirPorts opens the newly chosen device.
    if (Sorties[port]) {
        Biblio->CloseMidiOut(Sorties[port]);
        Sorties[port] = 0;
    }
    // An index outside the device list, such as -1, leaves the port with no device.
    const bool valide = peripherique >= 0 && peripherique < int(NomsPeripheriques.size());
    Ports[port].Peripherique = valide ? peripherique : -1;
    Ports[port].NomPeripherique = valide ? NomsPeripheriques[peripherique] : TexteAucunPort;
    // The failure flag is cleared so that previews try the new device again.
    EchecPort[port] = false;
}

int cMidi::NbPistesPort(int port) const
{
    // Returns 0 when there is no score or the port has no device. OuvrirPorts then neither opens
    // nor keeps that port.
    if (!Partition() || Ports[port].Peripherique < 0)
        return 0;
    int n = 0;
    for (const cPiste *t = Partition()->PremierePiste; t; t = t->Suivante)
        n += t->Port == port;
    return n;
}

// Returns true when at least one port is open afterwards. The clock is opened lazily and shared by
// all outputs.
bool cMidi::OuvrirPorts(bool explicite)
{
    if (!Sync)
        Sync = Biblio->OpenSync();
    bool un = false;
    for (int n = 1; n <= MaxPorts; ++n) {
        Gen.Piles[n].NbPistes = NbPistesPort(n);
        // An output is closed when no track uses its port any more, or when the library no longer
        // reports it open.
        if (Sorties[n] && (Gen.Piles[n].NbPistes == 0 || !Biblio->Ouverte(Sorties[n]))) {
            Biblio->CloseMidiOut(Sorties[n]);
            Sorties[n] = 0;
        }
    }
    // A port that fails does not keep the others closed; previews do not retry it, so its
    // message comes once and not at every key.
    std::vector<rEchecPeripherique> echecs;
    for (int n = 1; n <= MaxPorts; ++n) {
        // Ports already open still count towards the result.
        if (Gen.Piles[n].NbPistes == 0 || Sorties[n]) {
            un = un || Sorties[n];
            continue;
        }
        // A port that failed before is retried only by an explicit play command.
        if (EchecPort[n] && !explicite)
            continue;
        std::string cle;
        // On failure the library fills cle, and it is passed to the interface with the device
        // name.
        Sorties[n] = Biblio->OpenMidiOut(Ports[n].Peripherique, Sync, n, cle);
        if (Sorties[n]) {
            EchecPort[n] = false;
            un = true;
            continue;
        }
        EchecPort[n] = true;
        echecs.push_back({Ports[n].NomPeripherique, cle});
    }
    // Ouvert mirrors whether an output handle exists.
    for (int n = 1; n <= MaxPorts; ++n)
        Gen.Piles[n].Ouvert = Sorties[n] > 0;
    // Only a play command says so, and once for the attempt whatever failed: a preview at
    // every key never brings up a message.
    if (explicite && Interface && (!echecs.empty() || !un))
        Interface->ErreurPeripheriques(echecs, !un);
    return un;
}

void cMidi::FermerPorts()
{
    Arreter();
    for (int n = 1; n <= MaxPorts; ++n) {
        if (Sorties[n])
            Biblio->CloseMidiOut(Sorties[n]);
        Sorties[n] = 0;
        Gen.Piles[n].Ouvert = false;
        EchecPort[n] = false;
    }
    if (Sync)
        Biblio->CloseSync(Sync);
    Sync = 0;
}

void cMidi::Envoyer(int port, const cPiste &, uint8_t statut, uint8_t d1, uint8_t d2)
{
    // The record goes with delta 0 when the port is open and is silently dropped otherwise.
    if (PortOuvert(port))
        Biblio->PutMidiOut(Sorties[port], {0, statut, d1, d2, 0});
}

// ------------------------------------------------------------------ tempo

void cMidi::DefinirTempo(double tempo)
{
    // A tempo of zero or less is ignored.
    if (tempo <= 0)
        return;
    const double f = FacteurActif ? FacteurTempo : 1.0;
    if (!Sync)
        Sync = Biblio->OpenSync();
    // Beats per minute become microseconds per quarter, divided by the active factor. For example,
    // 120 bpm at factor 0.5 gives 60000000 / 120 / 0.5 = 1000000 µs, that is 60 bpm, and
    // TempoEffectif_ becomes 60.
    Biblio->SetTempo(Sync, static_cast<int>(Arrondi(60000000.0 / tempo / f)));
    TempoEffectif_ = static_cast<int>(Arrondi(tempo * f));
    if (Interface)
        Interface->TempoAffiche(TempoEffectif_);
}

void cMidi::ChangerTempoPartition()
{
    // Ignored in trainer mode so that the trainer's stepped tempo is not overridden.
    if (!Partition() || ModeTrainer)
        return;
    TempoCourant = Partition()->Tempo;
    DefinirTempo(TempoCourant);
}

void cMidi::ChoisirFacteur(double facteur)
{
    FacteurTempo = facteur;
    FacteurActif = true;
    // During playback the current tempo, which mix-table changes may have altered, is rescaled;
    // otherwise the score tempo is used.
    if (Partition())
        DefinirTempo(Lecture ? TempoCourant : Partition()->Tempo);
}

void cMidi::BasculerFacteur(bool actif)
{
    FacteurActif = actif;
    if (Partition())
        DefinirTempo(Lecture ? TempoCourant : Partition()->Tempo);
}

// ------------------------------------------------------------------ playback

int cMidi::MesureA(int index) const
{
    // The index is 1-based into the play order, and any index outside it yields bar 1; an empty
    // order, for instance, always gives 1.
    if (index < 1 || index > int(Gen.OrdreLecture.size()))
        return 1;
    return Gen.OrdreLecture[index - 1];
}

cMesurePiste *cMidi::MesurePisteDe(int numMesure) const
{
    cPartition *p = Partition();
    // Returns the bar of the track that holds the edit cursor.
    return p ? p->MesurePisteDe(numMesure, p->Curseur.NumPiste) : nullptr;
}

void cMidi::Jouer(eModeJeu mode, int numMarker)
{
    cPartition *p = Partition();
    if (!p)
        return;
    // Any running or paused playback is stopped first. In measure mode this restores the cursor
    // that was saved.
    if (Lecture || Pause)
        Arreter();
    rPosition c = p->Curseur;
    switch (mode) {
    case eModeJeu::Debut:
        c.NumMesure = 1;
        c.NumTemps = 1;
        break;
    case eModeJeu::Marker: {
        // Markers are counted from 1. A missing marker, or one without a bar, cancels the play
        // command.
        int k = 1;
        const cMarker *m = p->PremierMarker;
        while (m && k < numMarker) {
            m = m->Suivant;
            ++k;
        }
        if (!m || !m->Mesure)
            return;
        c.NumMesure = m->Mesure->Index;
        c.NumTemps = 1;
        MesureMarker = c.NumMesure;
        break;
    }
    case eModeJeu::MesureCourante:
        // The cursor is saved here, and Arreter puts it back when bar playback ends.
        CurseurSauve = p->Curseur;
        c.NumTemps = 1;
        break;
    case eModeJeu::PositionCourante:
        break;
    }
    // With nothing that can sound the cursor would run in silence: the user is told instead,
    // and the cursor stays where it was.
    if (!OuvrirPorts(true))
        return;
    // The mode flags are set only once the ports are open, so a failed command leaves the previous
    // mode untouched.
    ModeMesure = mode == eModeJeu::MesureCourante;
    ModeMarker = mode == eModeJeu::Marker;
    ModeTrainer = false;
    p->PlacerCurseur(c);
    Demarrer();
}

void cMidi::JouerTrainer(int premiere, int derniere, int tempoDebut, int tempoFin, int pas)
{
    cPartition *p = Partition();
    if (!p)
        return;
    if (Lecture || Pause)
        Arreter();
    if (!OuvrirPorts(true))
        return;
    TrainerPremiere = premiere;
    TrainerDerniere = derniere;
    TrainerTempoDebut = tempoDebut;
    TrainerTempoFin = tempoFin;
    // The sign of the step follows the direction, whatever sign is passed: 60 to 100 with pas -5
    // steps +5, and 100 to 60 with pas 5 steps -5.
    TrainerPas = tempoFin < tempoDebut ? -std::abs(pas) : std::abs(pas);
    TrainerTempo = tempoDebut;
    ModeMesure = ModeMarker = false;
    rPosition c = p->Curseur;
    c.NumMesure = premiere;
    c.NumTemps = 1;
    p->PlacerCurseur(c);
    p->EffacerSelection();
    ModeTrainer = true;
    Demarrer();
    // Demarrer may return without starting when the cursor cannot be resolved; the tempo is then
    // left alone.
    if (!Lecture)
        return;
    // This is set after Demarrer, which resets TempoCourant to the score tempo, and
    // EnvoyerMixAnterieurs skips mix tempos in trainer mode.
    TempoCourant = TrainerTempo;
    DefinirTempo(TrainerTempo);
}

void cMidi::GenererPourPorts(int numMesure, double de, double a)
{
    for (int n = 1; n <= MaxPorts; ++n)
        if (PortActif(n)) {
            // Each active port generates the bar span from de to a, which is then merged into that
            // port's output queue.
            Gen.GenererMesure(n, numMesure, de, a, false);
            Gen.Fusionner(n);
        }
}

// The ports are open: the play command opened them.
void cMidi::Demarrer()
{
    // Callers have checked that a score exists.
    cPartition &p = *Partition();
    // Placing the cursor again resolves the bar and beat pointers; if they are still missing,
    // playback does not start and Lecture stays false.
    if (!p.Curseur.MesurePiste || !p.Curseur.Accord)
        p.PlacerCurseur(p.Curseur);
    if (!p.Curseur.MesurePiste || !p.Curseur.Accord || !p.Curseur.MesurePiste->Mesure)
        return;

    Gen.ConstruireOrdre(Gen.Options.PlayRepeats);
    if (ModeMesure) {
        rPosition a = p.Curseur;
        a.NumTemps = 1;
        // Bar mode selects the whole bar as the playback span.
        p.Selectionner(a, p.Curseur.MesurePiste->NbAccords);
    }
    // The clock is stopped before the lists it is fed from are freed.
    if (Sync)
        Biblio->StopSync(Sync);
    Gen.LibererListes();
    Gen.EnLecture = true;
    Gen.PreparerCanaux(*this);
    for (int n = 1; n <= MaxPorts; ++n)
        if (PortActif(n))
            Gen.CreerListes(n, n == 1);
    TempoCourant = Gen.TempoCourant = p.Tempo;
    // Mix values from earlier bars are sent before any note is generated.
    EnvoyerMixAnterieurs();

    MP = p.Curseur.MesurePiste;
    Acc = p.Curseur.Accord;
    NumMesure = p.Curseur.NumMesure;
    NumTemps = p.Curseur.NumTemps;
    IndexOrdre = Gen.IndexOrdre(NumMesure);
    DebutTemps = 0;
    // Clock tick 0 is the cursor beat, so FinMesure is the rest of the bar. For example, in a
    // 1920-tick bar with the cursor on a beat at 960, FinMesure is 960.
    const double debutAccord = MP->TempsDepuisDebutMesure(Acc);
    FinMesure = MP->Mesure->Longueur - debutAccord;
    Lecture = true;
    Pause = false;
    if (Interface)
        Interface->LectureDemarree();

    for (int n = 1; n <= MaxPorts; ++n)
        Gen.Piles[n].Decalage = 0;
    LongueurCountDown = 0;
    // The count-down bar is generated on port 1 alone, with the metronome flag set. The music then
    // starts LongueurCountDown ticks later.
    if (CountDown && PortActif(1)) {
        Gen.GenererMesure(1, NumMesure, 0, MP->Mesure->Longueur, true);
        Gen.Fusionner(1);
        LongueurCountDown = MP->Mesure->Longueur;
    }
    CountDownActif = CountDown;
    for (int n = 1; n <= MaxPorts; ++n)
        if (PortActif(n)) {
            // Each port takes port 1's offset, as it stands after any count-down, so that all
            // ports start together.
            Gen.Piles[n].Decalage = Gen.Piles[1].Decalage;
            Gen.GenererMesure(n, NumMesure, debutAccord, MP->Mesure->Longueur, false);
            Gen.Fusionner(n);
        }

    ActualiserSolo();

    NbMesuresJouees = 0;
    if (Interface)
        Interface->CurseurSuivi(true);
    // The following bar is generated at once, so the queues always hold one bar ahead.
    PreparerMesureSuivante();

    if (Interface)
        Interface->ActiverEnvoi(true);
    // Records within the look-ahead of position 0 are queued before the clock starts.
    EnvoyerJusquaPosition(0);
    Biblio->StartSync(Sync);
    if (Interface)
        Interface->ActiverSuivi(true);
}

// Starting after bar 1: the instrument, mix values and tempo that the mix table changes met
// earlier in the play order have set are sent before the first note, so the music sounds as
// it would have had it played from the start.
void cMidi::EnvoyerMixAnterieurs()
{
    cPartition &p = *Partition();
    // Bars at play-order indices 1 to debut - 1 are read whole, and the cursor bar only up to the
    // starting beat.
    const int debut = Gen.IndexOrdre(p.Curseur.NumMesure);
    const cAccord *arret = p.Curseur.Accord;
    double tempo = -1;
    for (cPiste *t = p.PremierePiste; t; t = t->Suivante) {
        if (t->Port < 1 || t->Port > MaxPorts || !PortActif(t->Port))
            continue;
        cBasePile *l = Gen.Piles[t->Port].ListeDe(t);
        if (!l)
            continue;
        int instrument = -1;
        // -1 marks a value not met yet. Later mix events overwrite earlier ones, so the last one
        // before the start wins.
        std::array<int, 6> valeurs{-1, -1, -1, -1, -1, -1};
        const auto lire = [&](const cMesurePiste *mp, const cAccord *fin) {
            for (const cAccord *a = mp ? mp->PremierAccord : nullptr; a && a != fin;
                 a = a->Suivant) {
                const cTableMixEvent *m = a->TableMix;
                if (!m)
                    continue;
                if (m->Instrument >= 0)
                    instrument = m->Instrument;
                const int8_t v[6] = {m->Volume, m->Balance, m->Chorus,
                                     m->Reverb, m->Phaser,  m->Tremolo};
                for (int i = 0; i < 6; ++i)
                    if (v[i] >= 0)
                        valeurs[i] = v[i];
                if (m->Tempo > 0)
                    tempo = m->Tempo;
            }
        };
        for (int k = 1; k < debut; ++k)
            lire(p.MesurePisteDe(MesureA(k), t->Index), nullptr);
        if (const cMesurePiste *mp = p.MesurePisteDe(p.Curseur.NumMesure, t->Index)) {
            // Up to the beat where playback starts, at the same time in the bar.
            const double x = p.Curseur.MesurePiste->TempsDepuisDebutMesure(arret);
            const cAccord *fin = mp->PremierAccord;
            for (double a = 0; fin && a < x; fin = fin->Suivant)
                a += fin->Duree;
            lire(mp, fin);
        }
        // Each message goes to the track channel, and also to its effects channel when that is a
        // different channel.
        const auto envoyer = [&](uint8_t base, uint8_t d1, uint8_t d2) {
            Envoyer(t->Port, *t, StatutCanal(base, t->Canal), d1, d2);
            if (StatutCanal(base, t->CanalEffets) != StatutCanal(base, t->Canal))
                Envoyer(t->Port, *t, StatutCanal(base, t->CanalEffets), d1, d2);
        };
        if (instrument >= 0)
            envoyer(0xC0, static_cast<uint8_t>(instrument), 0);
        // Controller numbers are in the same order as the six values read above.
        static constexpr uint8_t controleurs[6] = {7, 10, 93, 91, 92, 95};
        for (int i = 0; i < 6; ++i)
            if (valeurs[i] >= 0) {
                envoyer(0xB0, controleurs[i], ValeurControleur(8L * valeurs[i]));
                // The values are stored in the track's list as its current mix state.
                l->ValeursCourantes[i] = valeurs[i];
            }
    }
    // One tempo is shared by all tracks, which are read in list order, so a later track's tempo
    // overwrites an earlier one's.
    if (tempo > 0 && !ModeTrainer) {
        TempoCourant = Gen.TempoCourant = tempo;
        DefinirTempo(tempo);
    }
}

void cMidi::PreparerMesureSuivante()
{
    cPartition *p = Partition();
    if (!p)
        return;
    // The trainer always goes on: its range wraps even when it ends with the score.
    if (FinOrdre() && !(Boucle && !ModeTrainer) && !ModeTrainer)
        return;
    int mesure;
    const int suivante = MesureA(IndexOrdre + 1);
    const cMesure *ms = p->MesureNumero(suivante);
    // Bar mode repeats the current bar, and only when loop is on.
    if (ModeMesure) {
        // Without loop the bar plays once: nothing is generated after it.
        if (!Boucle)
            return;
        mesure = NumMesure;
    } else if (ModeTrainer && MesureA(IndexOrdre) >= TrainerDerniere) {
        mesure = TrainerPremiere;
    } else if (ModeMarker && Boucle && !ModeTrainer && !FinOrdre() && ms && ms->Marker) {
        mesure = MesureMarker;
    } else if (!FinOrdre()) {
        mesure = suivante;
    } else {
        // At the end of the order with loop on, play goes back to the marker bar, or else to bar
        // 1.
        mesure = ModeMarker ? MesureMarker : 1;
    }
    // An unknown bar number generates nothing.
    if (const cMesure *m = p->MesureNumero(mesure))
        GenererPourPorts(mesure, 0, m->Longueur);
}

bool cMidi::EstMuet(const cPiste *piste, double temps) const
{
    // A null track is never muted.
    if (!piste)
        return false;
    const bool metronome = piste == &Gen.PisteMetronome;
    bool muet = piste->Muet;
    // The count-down clicks sound even with the metronome off.
    if (metronome && CountDownActif && temps < LongueurCountDown)
        muet = false;
    // Any solo silences every non-solo track except the metronome.
    if (!muet && UnSolo && !piste->Solo && !metronome)
        muet = true;
    return muet;
}

void cMidi::EnvoyerJusqua()
{
    if (!Lecture || Pause)
        return;
    // The clock's position in ticks drives the sending.
    EnvoyerJusquaPosition(double(Biblio->GetPosition(Sync)));
}

void cMidi::EnvoyerJusquaPosition(double pos)
{
    // A quarter note ahead; never less than a quarter of a second, so that a late tick at a
    // fast tempo still finds its records in the layer.
    const double parMs = 480.0 * std::max(TempoEffectif_, 1) / 60000.0;
    const double avance = std::max(AvanceTicks, 250 * parMs);
    for (int n = 1; n <= MaxPorts; ++n) {
        if (!PortActif(n))
            continue;
        cMyHMidiOut &q = Gen.Piles[n].Sortie;
        while (!q.EstVide() && q.Premier().Temps <= pos + avance) {
            const cMyEvtMidiOut &e = q.Premier();
            // Muted notes and bends are dropped but still removed from the queue; controllers and
            // program changes always go out.
            if (!(EstMuet(e.Piste, e.Temps) && EstNoteOuRoue(e.Statut))) {
                const auto t = static_cast<int64_t>(Arrondi(e.Temps));
                // Records before time 0 go at 0; later deltas count from what was put, so
                // they do not shift the rest.
                const int64_t delta = std::max<int64_t>(t - q.DernierEnvoi, 0);
                Biblio->PutMidiOut(Sorties[n], {static_cast<int32_t>(delta), e.Statut, e.Donnee1,
                                                e.Donnee2, e.Donnee3});
                q.DernierEnvoi += delta;
            }
            q.RetirerPremier();
        }
    }
}

void cMidi::ToutEnvoyer(int port)
{
    cMyHMidiOut &q = Gen.Piles[port].Sortie;
    // The reset makes the first delta count from clock 0. The whole queue is then handed to the
    // library at once.
    q.DernierEnvoi = 0;
    EnvoyerN(port, int(q.Evts.size()));
}

void cMidi::EnvoyerN(int port, int n)
{
    // Out-of-range ports are ignored.
    if (port < 1 || port > MaxPorts)
        return;
    cMyHMidiOut &q = Gen.Piles[port].Sortie;
    // Records are removed even when the output is closed, so the queue always drains. The caller
    // resets DernierEnvoi beforehand.
    for (int k = 0; k < n && !q.EstVide(); ++k) {
        const cMyEvtMidiOut &e = q.Premier();
        if (Sorties[port]) {
            const auto t = static_cast<int64_t>(Arrondi(e.Temps));
            const int64_t delta = std::max<int64_t>(t - q.DernierEnvoi, 0);
            Biblio->PutMidiOut(Sorties[port], {static_cast<int32_t>(delta), e.Statut, e.Donnee1,
                                               e.Donnee2, e.Donnee3});
            q.DernierEnvoi += delta;
        }
        q.RetirerPremier();
    }
}

void cMidi::PlacerCurseurEdition()
{
    cPartition &p = *Partition();
    // The edit cursor is moved to the playing bar and beat while keeping its track.
    rPosition c = p.Curseur;
    c.NumMesure = NumMesure;
    c.NumTemps = NumTemps;
    p.PlacerCurseur(c);
}

void cMidi::SuivreCurseur()
{
    cPartition *p = Partition();
    // Advances the playing beat and bar from the clock. Nothing happens while stopped or paused,
    // or when the position pointers are missing.
    if (!Lecture || Pause || !p || !MP || !Acc)
        return;
    ChangerPiste();
    // Positions are counted from the end of the count-down, so pos is negative during it.
    const double decalage = Arrondi(LongueurCountDown);
    const double pos = double(Biblio->GetPosition(Sync)) - decalage;

    // At most one due tempo record is taken per call. Its three bytes form microseconds per
    // quarter; for example, 0x07, 0xA1, 0x20 makes 500000 µs, which is 120 bpm.
    if (cEvtPile *e = Gen.ListeTempo.Premier; e && e->Temps - decalage <= pos) {
        e = Gen.ListeTempo.Extraire();
        const double us = e->Donnee1 * 65536.0 + e->Donnee2 * 256.0 + e->Donnee3;
        delete e;
        if (!ModeTrainer && us > 0) {
            TempoCourant = Arrondi(60000000.0 / us);
            DefinirTempo(TempoCourant);
        }
    }
    // In navigator mode, playback stops once the bar limit has been played.
    if (pos >= FinMesure && ++NbMesuresJouees >= LimiteMesures && ModeNavigateur) {
        Arreter();
        if (Interface)
            Interface->LimiteNavigateur();
        return;
    }
    // Playback stops when the bar end is passed and nothing follows: no loop, no trainer, and
    // either the end of the order or bar mode.
    if (!(pos < FinMesure || Boucle || ModeTrainer || (!FinOrdre() && !ModeMesure))) {
        Arreter();
        return;
    }
    // Nothing changes until the current beat or the bar has ended.
    if (!(pos >= DebutTemps + Acc->Duree || pos >= FinMesure))
        return;
    bool nouvelle = false;
    // Moves to the next beat within the same bar.
    if (Acc->Suivant && pos < FinMesure) {
        DebutTemps += Acc->Duree;
        Acc = Acc->Suivant;
        ++NumTemps;
    } else if (pos >= FinMesure && (!FinOrdre() || Boucle || ModeTrainer)) {
        nouvelle = true;
        DebutTemps = FinMesure;
        // In bar-loop mode the same bar plays again: IndexOrdre, NumMesure and MP stay as they
        // are.
        if (ModeMesure && Boucle && !ModeTrainer) {
            // the same bar again
        } else if (!FinOrdre() || ModeTrainer || (ModeMarker && Boucle)) {
            const int precedente = NumMesure;
            const cMesure *ms = p->MesureNumero(MesureA(IndexOrdre + 1));
            if (ModeTrainer && MesureA(IndexOrdre) >= TrainerDerniere) {
                IndexOrdre = Gen.IndexOrdre(TrainerPremiere);
                TrainerTempo += TrainerPas;
                // The trainer tempo is clamped at its end value. From 60 towards 100 in steps of
                // 15, it goes 75, 90, then 105, which is clamped to 100.
                if ((TrainerPas > 0 && TrainerTempo > TrainerTempoFin) ||
                    (TrainerPas < 0 && TrainerTempo < TrainerTempoFin))
                    TrainerTempo = TrainerTempoFin;
                TempoCourant = TrainerTempo;
                DefinirTempo(TrainerTempo);
            } else if (ModeMarker && Boucle && (FinOrdre() || (ms && ms->Marker))) {
                IndexOrdre = Gen.IndexOrdre(MesureMarker);
            } else {
                ++IndexOrdre;
            }
            NumMesure = MesureA(IndexOrdre);
            // Consecutive bars follow the track's link; jumps look the bar up through the cursor's
            // track.
            MP = (NumMesure == precedente + 1 && MP->SuivanteDansPiste) ? MP->SuivanteDansPiste
                                                                         : MesurePisteDe(NumMesure);
        } else {
            // A whole-score loop restarts at play-order index 1 with the score tempo.
            IndexOrdre = 1;
            NumMesure = MesureA(1);
            MP = MesurePisteDe(NumMesure);
            TempoCourant = p->Tempo;
            DefinirTempo(TempoCourant);
        }
        if (!MP || !MP->Mesure || !MP->PremierAccord) {
            Arreter();
            return;
        }
        // FinMesure is an absolute clock time, extended by each bar as it starts.
        FinMesure += MP->Mesure->Longueur;
        Acc = MP->PremierAccord;
        NumTemps = 1;
    }
    PlacerCurseurEdition();
    if (Interface)
        Interface->CurseurSuivi(nouvelle);
    if (nouvelle)
        PreparerMesureSuivante();
}

void cMidi::ChangerPiste()
{
    cPartition *p = Partition();
    if (!Lecture || !p || !MP || !Acc)
        return;
    // Follows a change of the cursor's track during playback and keeps the same time within the
    // bar.
    cPiste *t = p->PisteNumero(p->Curseur.NumPiste);
    if (!t || MP->Piste == t)
        return;
    cMesurePiste *mp = p->MesurePisteDe(NumMesure, t->Index);
    if (!mp || !mp->PremierAccord)
        return;
    const double x = MP->TempsDepuisDebutMesure(Acc);
    const double debutMesure = DebutTemps - x;
    double a = 0;
    int n = 1;
    cAccord *b = mp->PremierAccord;
    // Finds the last beat of the new track that starts at or before x. For example, with x = 700
    // and beats of 480 and 480, it stops on beat 2 with a = 480.
    while (b->Suivant && a + b->Duree <= x) {
        a += b->Duree;
        b = b->Suivant;
        ++n;
    }
    MP = mp;
    Acc = b;
    NumTemps = n;
    DebutTemps = debutMesure + a;
    PlacerCurseurEdition();
    if (Interface)
        Interface->CurseurSuivi(false);
}

void cMidi::Silencier()
{
    cPartition *p = Partition();
    for (int n = 1; n <= MaxPorts; ++n) {
        if (!Sorties[n])
            continue;
        // Only channels used on this port are silenced, plus channel 10 on port 1 for the
        // metronome. Channels are clamped into 1..16.
        std::array<bool, 17> canaux{};
        if (n == 1)
            canaux[10] = true; // the metronome
        for (const cPiste *t = p ? p->PremierePiste : nullptr; t; t = t->Suivante)
            if (t->Port == n) {
                canaux[std::clamp<int>(t->Canal, 1, 16)] = true;
                canaux[std::clamp<int>(t->CanalEffets, 1, 16)] = true;
            }
        for (int c = 1; c <= 16; ++c)
            if (canaux[c]) {
                // All notes off (controller 123) and a centred pitch bend go out immediately,
                // outside the clock's queue.
                Biblio->EnvoyerImmediat(Sorties[n], StatutCanal(0xB0, c), 123, 0);
                Biblio->EnvoyerImmediat(Sorties[n], StatutCanal(0xE0, c), 0, 64);
            }
    }
}

void cMidi::Arreter()
{
    // The state is taken before the flags are cleared. The clock is stopped and silenced even when
    // nothing was playing, for example after a preview.
    const bool etait = Lecture || Pause;
    ApercuFlux = false;
    if (Sync)
        Biblio->StopSync(Sync);
    Silencier();
    if (etait) {
        Lecture = false;
        Pause = false;
        Gen.EnLecture = false;
        if (Interface) {
            Interface->ActiverEnvoi(false);
            Interface->ActiverSuivi(false);
        }
        if (ModeMesure && Partition()) {
            Partition()->PlacerCurseur(CurseurSauve);
            Partition()->EffacerSelection();
        }
        if (Interface)
            Interface->LectureArretee();
    }
    // When nothing was playing, the shown tempo is recomputed from the score. After playback, the
    // last effective tempo stays displayed.
    if (Partition() && !etait)
        TempoEffectif_ = static_cast<int>(
            Arrondi(Partition()->Tempo * (FacteurActif ? FacteurTempo : 1.0)));
    if (Interface)
        Interface->TempoAffiche(TempoEffectif_);
}

void cMidi::Suspendre()
{
    // Lecture stays true, so Reprendre can tell a pause from a stop.
    if (!Lecture)
        return;
    if (Sync)
        Biblio->StopSync(Sync);
    Silencier();
    Pause = true;
    if (Interface) {
        Interface->ActiverEnvoi(false);
        Interface->ActiverSuivi(false);
    }
}

void cMidi::Reprendre()
{
    if (!Pause)
        return;
    // Clearing both flags makes Jouer skip Arreter, so the paused cursor is not replaced by a
    // saved one. Playback restarts from it in position mode.
    Pause = false;
    Lecture = false;
    if (Interface)
        Interface->LectureArretee();
    Jouer(eModeJeu::PositionCourante);
}

void cMidi::Notification(int message, int sortie)
{
    switch (message) {
    // During a streamed preview, the library's request for data is answered with the next 250
    // records of port 1.
    case NotifPlusDeDonnees:
        if (ApercuFlux)
            EnvoyerN(1, 250);
        break;
    case NotifSortieTerminee:
        // Nothing to do: stopping the clock here would drop the last note-offs that the
        // built-in synthesizer holds ahead of time, or those of a preview begun since the
        // message was posted. The next play or preview stops it.
        break;
    case NotifPeripheriquePerdu:
        // A lost device is closed and marked failed so that previews do not retry it. Playback
        // stops, and the interface is told the device name with no key.
        for (int n = 1; n <= MaxPorts; ++n)
            if (Sorties[n] == sortie) {
                Biblio->CloseMidiOut(Sorties[n]);
                Sorties[n] = 0;
                Gen.Piles[n].Ouvert = false;
                EchecPort[n] = true;
                Arreter();
                if (Interface)
                    Interface->ErreurPeripheriques({{Ports[n].NomPeripherique, {}}}, false);
            }
        break;
    default:
        break;
    }
}

void cMidi::EnvoyerMixDirect(const cPiste &piste, uint8_t base, uint8_t d1, uint8_t d2)
{
    // Has effect only while playing, and only for tracks on a port in range.
    if (!Lecture || piste.Port < 1 || piste.Port > MaxPorts)
        return;
    Envoyer(piste.Port, piste, StatutCanal(base, piste.Canal), d1, d2);
    if (StatutCanal(base, piste.CanalEffets) != StatutCanal(base, piste.Canal))
        Envoyer(piste.Port, piste, StatutCanal(base, piste.CanalEffets), d1, d2);
}

void cMidi::ActualiserSolo()
{
    const cPartition *p = Partition();
    UnSolo = false;
    if (!p)
        return;
    // UnSolo is recomputed from every track.
    for (const cPiste *t = p->PremierePiste; t; t = t->Suivante)
        UnSolo = UnSolo || t->Solo;
    if (!Lecture)
        return;
    // During playback, each track that is now silent gets all-notes-off so that held notes stop.
    for (const cPiste *t = p->PremierePiste; t; t = t->Suivante)
        if (t->Muet || (UnSolo && !t->Solo))
            EnvoyerMixDirect(*t, 0xB0, 123, 0);
}

// ------------------------------------------------------------------ previews

void cMidi::EcouterAccord(const cPiste &pisteConst, const cAccord &accordConst)
{
    if (!JouerPendantSaisie || !Partition())
        return;
    // The beat may be copied into a temporary bar, and the generator is given non-const objects.
    auto &piste = const_cast<cPiste &>(pisteConst);
    auto &accord = const_cast<cAccord &>(accordConst);
    double delai = 0;
    // Any note with an appoggiatura delays the whole beat by 120 ticks. Strings are read from 1 up
    // to NbNotes, capped at MaxCordes.
    for (int s = 1; s <= accord.NbNotes && s <= MaxCordes; ++s)
        if (accord.Notes[s] && accord.Notes[s]->Effets && accord.Notes[s]->Effets->Appogiature)
            delai = 120;
    Arreter();
    // Failed ports are not retried here, and no message is shown.
    OuvrirPorts(false);
    Gen.LibererListes();
    Gen.EnLecture = false;
    Gen.PreparerCanaux(*this);
    const int port = piste.Port;
    if (!PortOuvert(port))
        return;
    // The track measure that holds the beat, for ties and let ring; a beat from elsewhere
    // plays alone in a measure of its own.
    cMesurePiste *mp = nullptr;
    for (cMesurePiste *m = piste.PremiereMesurePiste; m && !mp; m = m->SuivanteDansPiste)
        for (cAccord *a = m->PremierAccord; a; a = a->Suivant)
            if (a == &accord) {
                mp = m;
                break;
            }
    cMesure mesureSeule;
    cMesurePiste mpSeule;
    cAccord *joue = &accord;
    if (!mp) {
        // The temporary bar lasts at least 1920 ticks; a beat of 480 gets a 1920-tick bar.
        mesureSeule.Longueur = std::max(accord.Duree, 1920.0);
        mpSeule.Mesure = &mesureSeule;
        mpSeule.Piste = &piste;
        joue = mpSeule.InsererAccordApres(nullptr);
        accord.CopierVers(*joue);
        mpSeule.CalculerDuree();
        mp = &mpSeule;
    }
    cBasePile liste;
    liste.Piste = &piste;
    const rCanalMidi &cm =
        Partition()->Canaux[std::clamp(port, 1, MaxPorts)][std::clamp<int>(piste.Canal, 1, 16)];
    liste.ValeursCourantes = {cm.Volume, cm.Balance, cm.Chorus, cm.Reverb, cm.Phaser, cm.Tremolo};
    Gen.GenererTemps(liste, joue, delai, mp);
    Gen.FusionnerListe(port, liste);
    // Tempo records from the generation are discarded.
    Gen.ListeTempo.Vider();
    Biblio->StartSync(Sync);
    ToutEnvoyer(port);
}

void cMidi::JouerApercu(const std::vector<rEvtEchantillon> &evts, int tempo)
{
    if (!Partition())
        return;
    Arreter();
    OuvrirPorts(false);
    Gen.LibererListes();
    Gen.PreparerCanaux(*this);
    if (!PortOuvert(1))
        return;
    if (tempo > 0)
        DefinirTempo(tempo);
    cBasePile liste;
    for (const rEvtEchantillon &e : evts)
        liste.Inserer(e.Temps, e.Statut, e.Donnee1, e.Donnee2);
    Gen.FusionnerListe(1, liste);
    // Only the first 250 records go now; Notification sends the rest while ApercuFlux is set, and
    // Arreter clears it.
    ApercuFlux = true;
    Biblio->StartSync(Sync);
    // Reset here because EnvoyerN counts deltas from the last value.
    Gen.Piles[1].Sortie.DernierEnvoi = 0;
    EnvoyerN(1, 250);
}

void cMidi::JouerEchantillon(int port, const std::vector<rEvtEchantillon> &evts, int tempo)
{
    if (!Partition() || port < 1 || port > MaxPorts)
        return;
    Arreter();
    OuvrirPorts(false);
    Gen.LibererListes();
    Gen.PreparerCanaux(*this);
    if (!PortOuvert(port))
        return;
    if (tempo > 0)
        DefinirTempo(tempo);
    cBasePile liste;
    for (const rEvtEchantillon &e : evts)
        liste.Inserer(e.Temps, e.Statut, e.Donnee1, e.Donnee2);
    Gen.FusionnerListe(port, liste);
    Biblio->StartSync(Sync);
    // The whole sample is handed to the library at once.
    ToutEnvoyer(port);
}

bool cMidi::TesterSortie(int peripherique)
{
    // ChoisirPeripherique stops playback, closes port 1's output and clears its failure flag.
    ChoisirPeripherique(1, peripherique);
    if (Ports[1].Peripherique < 0)
        return false;
    if (!Sync)
        Sync = Biblio->OpenSync();
    std::string cle;
    // Opens port 1 directly, without OuvrirPorts, so no track needs to use the port.
    Sorties[1] = Biblio->OpenMidiOut(Ports[1].Peripherique, Sync, 1, cle);
    Gen.Piles[1].Ouvert = Sorties[1] > 0;
    if (!Sorties[1]) {
        EchecPort[1] = true;
        if (Interface)
            Interface->ErreurPeripheriques({{Ports[1].NomPeripherique, cle}}, false);
        return false;
    }
    Gen.LibererListes();
    DefinirTempo(120.0);
    // A rising C major arpeggio on a piano, each note an eighth.
    cBasePile liste;
    liste.Inserer(0, 0xC0, 0, 0);
    liste.Inserer(0, 0xB0, 7, 110);
    const uint8_t cles[4] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i) {
        // At 480 ticks per quarter, 240 ticks is an eighth. Each note ends 10 ticks before the
        // next one starts.
        liste.Inserer(240.0 * i, 0x90, cles[i], 100);
        liste.Inserer(240.0 * i + 230, 0x80, cles[i], 0);
    }
    Gen.FusionnerListe(1, liste);
    Biblio->StartSync(Sync);
    ToutEnvoyer(1);
    return true;
}
