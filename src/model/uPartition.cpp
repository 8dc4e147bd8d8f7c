/*
 * Keeps the score as a grid. Measures form one doubly linked chain and tracks another. Each cell
 * is a track measure (cMesurePiste), linked along its track (DansPiste) and across its measure
 * (DansMesure), both in chain order. Inserting a measure or a track creates the missing cells and
 * splices each into both chains. The 1-based vectors Mesures and Pistes mirror the chains and are
 * rebuilt after each change unless EnChargement is set; lookups then walk the chains instead.
 * Markers form a third chain in measure order, each owned by its measure. Removals call Resoudre
 * to clamp the cursor back into the score.
 */
#include "model/uPartition.h"

#include <algorithm>

namespace {
// Default tuning that ProprietesParDefaut copies into a track; it holds the same values as the
// in-class initializers of Accordage and AccordageAvant, so a reset track and a fresh one start
// alike.
constexpr std::array<int32_t, MaxCordes> AccordageStandard{64, 59, 55, 50, 45, 40, -1};
}

// ---------------------------------------------------------------- cInformations

void cInformations::CopierVers(cInformations &c) const
{
    // The copy is made field by field because cInformations deletes its copy constructor and
    // assignment; Notice is replaced wholesale, so the target keeps none of its own lines.
    c.Titre = Titre;
    c.SousTitre = SousTitre;
    c.Artiste = Artiste;
    c.Album = Album;
    c.Auteur = Auteur;
    c.Droits = Droits;
    c.Tab = Tab;
    c.Instructions = Instructions;
    c.Notice = Notice;
    c.TripletFeel = TripletFeel;
}

// ---------------------------------------------------------------- cMesure

void cMesure::CalculerLongueur()
{
    // The length in ticks is the time signature as a fraction of a whole note, times four
    // quarters, times TicksNoire. The numerator is cast first so the division is done in double:
    // 3/4 gives 3 TicksNoire, not 0. A zero denominator yields 0 instead of dividing by zero.
    Longueur = Denominateur != 0
                   ? static_cast<double>(Numerateur) / Denominateur * 4.0 * TicksNoire
                   : 0.0;
}

void cMesure::ChangerSignature(int numerateur, int denominateur)
{
    Numerateur = static_cast<int8_t>(numerateur);
    Denominateur = static_cast<int8_t>(denominateur);
    // The length is recomputed on every signature change so Longueur never lags behind the fields.
    CalculerLongueur();
}

// Walks back from the previous measure to find where this alternate ending's pass numbers start. A
// repeat start returns 1, and so does a repeat end on any measure before the previous one. A
// repeat end on the previous measure itself is skipped, so an ending right after a repeat close
// can continue an earlier ending. The first earlier ending found gives its highest pass plus one:
// if it covers passes up to 2, this one starts at 3. On a single measure, the repeat start is
// checked before its ending.
int cMesure::PremierNumeroRepetition() const
{
    const cMesure *depart = Precedente;
    for (const cMesure *m = depart; m; m = m->Precedente) {
        if (m->RenvoiDebut)
            return 1;
        if (m->RenvoiFin > 0 && m != depart)
            return 1;
        if (m->Repetition > 0)
            return m->Repetition + 1;
    }
    return 1;
}

// ---------------------------------------------------------------- cPiste

void cPiste::ProprietesParDefaut()
{
    // Resets only the instrument properties. The name, Percussions, Solo, Muet, Visible and the
    // fields that hold the values from before the edit are left as they are; ReinitialiserPiste
    // handles the name and the play flags.
    NbCordes = 6;
    Accordage = AccordageStandard;
    NbFrets = 24;
    Capo = 0;
    Port = 1;
    Canal = 0;
    CanalEffets = 0;
    Couleur = 255;
    DouzeCordes = false;
    Banjo5 = false;
}

// Must run before the tuning, capo, string count or banjo flag is edited, because
// TransposerAccordage computes the old sounding pitches only from these copies.
void cPiste::MemoriserAvant()
{
    NbCordesAvant = NbCordes;
    AccordageAvant = Accordage;
    CapoAvant = Capo;
    Banjo5Avant = Banjo5;
}

void cPiste::ChangerNbCordes(int ancien)
{
    // The old count serves only for this early exit. Past it, every beat of the track is brought
    // to exactly the clamped count, whatever its current number of notes.
    if (NbCordes == ancien)
        return;
    const int n = std::clamp(NbCordes, 1, MaxCordes);
    for (cMesurePiste *mp = PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste) {
        for (cAccord *a = mp->PremierAccord; a; a = a->Suivant) {
            // Missing notes are inserted and emptied one at a time; surplus notes are removed from
            // the end of the beat.
            while (a->NbNotes < n)
                a->ViderNote(*a->InsererNoteApres(nullptr));
            while (a->NbNotes > n)
                a->SupprimerNote(a->DerniereNote());
            // When ActualiserEtat reports false, the beat's effects are freed and its state is
            // forced to 2.
            if (!a->ActualiserEtat()) {
                a->LibererEffets();
                a->Etat = 2;
            }
        }
    }
}

// The old and new open pitches include their capo. Only beats in state 1 are touched, and only
// notes of type 1 move.
void cPiste::TransposerAccordage()
{
    const int n = std::clamp(NbCordes, 1, MaxCordes);
    auto avant = [&](int s) { return AccordageAvant[s - 1] + CapoAvant; };
    auto apres = [&](int s) { return Accordage[s - 1] + Capo; };
    for (cMesurePiste *mp = PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste) {
        for (cAccord *a = mp->PremierAccord; a; a = a->Suivant) {
            if (a->Etat != 1)
                continue;
            // Strings kept: same string, fret moved by the change of its open pitch.
            for (int s = 1; s <= std::min(n, a->NbNotes); ++s) {
                cNote *note = a->Notes[s];
                if (note->Type != 1)
                    continue;
                // The fret is computed as an int and clamped before narrowing, so a negative
                // result becomes 0 instead of wrapping in uint8_t. Example: an open pitch lowered
                // from 64 to 62 with the capo unchanged turns fret 3 into 3 + 64 - 62 = 5.
                const int c = note->Case + avant(s) - apres(s);
                note->Case = static_cast<uint8_t>(std::clamp(c, 0, 99));
            }
            // Strings removed: onto the first free string from the new lowest upwards, at the
            // same pitch; a note that fits nowhere is dropped.
            for (int s = n + 1; s <= a->NbNotes; ++s) {
                cNote *src = a->Notes[s];
                if (src->Type != 1)
                    continue;
                // Strings are tried from n down to 1, and only empty ones (type 0) are taken. Each
                // candidate string has its own open pitch, so the fret is recomputed per target
                // and the string is skipped when the fret falls outside 0..99.
                for (int t = n; t >= 1; --t) {
                    cNote *cible = a->Notes[t];
                    if (cible->Type != 0)
                        continue;
                    const int c = src->Case + avant(s) - apres(t);
                    if (c < 0 || c > 99)
                        continue;
                    cAccord::CopierNote(*src, *cible);
                    cible->Case = static_cast<uint8_t>(c);
                    break;
                }
            }
        }
    }
    // Trimming comes last, because ChangerNbCordes deletes the notes past the new count. Moving
    // them first is what lets a note from a removed string survive on another string.
    ChangerNbCordes(NbCordesAvant);
}

bool cPiste::EstVide() const
{
    // A track without any track measure also counts as empty.
    for (cMesurePiste *mp = PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste)
        if (mp->ContientNotes())
            return false;
    return true;
}

// ---------------------------------------------------------------- cPartition

cPartition::cPartition() : Informations(new cInformations) {}

cPartition::~cPartition()
{
    EnDestruction = true;
    ToutLiberer();
    // Informations is allocated in the constructor and owned by the score. It is freed after the
    // grid, which ToutLiberer leaves untouched.
    delete Informations;
}

void cPartition::ToutLiberer()
{
    // Frees the cells first, by walking each track's chain and keeping the next pointer before
    // each delete, then the tracks, then the measures.
    for (cPiste *p = PremierePiste; p;) {
        for (cMesurePiste *mp = p->PremiereMesurePiste; mp;) {
            cMesurePiste *s = mp->SuivanteDansPiste;
            delete mp;
            mp = s;
        }
        cPiste *s = p->Suivante;
        delete p;
        p = s;
    }
    for (cMesure *m = PremiereMesure; m;) {
        cMesure *s = m->Suivante;
        // The measure's destructor also deletes its marker, so the marker chain needs no separate
        // pass.
        delete m; // frees its marker
        m = s;
    }
    PremierePiste = nullptr;
    PremiereMesure = nullptr;
    PremierMarker = nullptr;
    NbMarkers = NbMesures = NbPistes = 0;
    // Both vectors keep a single null at slot 0 so that the 1-based indexing still holds on an
    // empty score.
    Mesures.assign(1, nullptr);
    Pistes.assign(1, nullptr);
    Curseur = rPosition{};
    EffacerSelection();
}

void cPartition::Nouveau()
{
    // ToutLiberer clears only the grid, cursor and selection; the file names, header texts, tempo,
    // key, channels and chord lists are reset here.
    ToutLiberer();
    Modifie = true;
    // A fresh score is both modified and blank; MarquerModifie uses the blank flag to let the
    // first real edit through.
    Vierge = true;
    if (Interface)
        Interface->EtatEnregistrer(true);
    Chemin.clear();
    NomFichier.clear();
    AccordsImpression.Vider();
    AccordsUtilises.Vider();
    // Without defaults, a default-constructed cInformations is copied, which empties every text
    // and Notice and clears TripletFeel. The title and subtitle are cleared in both cases.
    const cInformations *defaut = Interface ? Interface->InformationsParDefaut() : nullptr;
    if (defaut) {
        defaut->CopierVers(*Informations);
    } else {
        cInformations vide;
        vide.CopierVers(*Informations);
    }
    Informations->Titre.clear();
    Informations->SousTitre.clear();
    Tempo = 120;
    Tonalite = 0;
    // Slot 0 of each dimension is unused, hence the 1-based bounds. Channel 10 of each port gets
    // instrument -1, the no-instrument value of the percussion channel.
    for (int port = 1; port <= MaxPorts; ++port)
        for (int c = 1; c <= MaxCanaux; ++c) {
            Canaux[port][c] = rCanalMidi{};
            if (c == 10)
                Canaux[port][c].Instrument = -1;
        }
    // The track is inserted while there are no measures, so it gets no cells. The measure inserted
    // next then creates the single cell through LierMesure.
    InsererPisteApres(nullptr);
    for (cPiste *p = PremierePiste; p; p = p->Suivante)
        ReinitialiserPiste(p, false);
    cPiste *p1 = PremierePiste;
    p1->Port = 1;
    p1->Canal = 1;
    p1->CanalEffets = 2;
    p1->Percussions = false;
    InsererMesureApres(nullptr);
    for (cMesure *m = PremiereMesure; m; m = m->Suivante)
        ReinitialiserMesure(m);
    AttenteChiffre = false;
    rPosition debut;
    PlacerCurseur(debut);
    EffacerSelection();
    if (Interface) {
        Interface->ActualiserAffichage();
        Interface->ActualiserCanaux();
        Interface->ActualiserMixer();
        Interface->ActualiserTitre();
    }
}

void cPartition::NommerPiste(cPiste *p)
{
    // n is the track's 1-based place found by walking the chain, so it stays right even where
    // Index is stale.
    int n = 1;
    for (cPiste *x = PremierePiste; x && x != p; x = x->Suivante)
        ++n;
    // Without an interface, a temporary base interface supplies the default name; the result is
    // cut to CapNomPiste.
    p->Nom = Couper(Interface ? Interface->NomPisteParDefaut(n)
                              : iInterfacePartition().NomPisteParDefaut(n),
                    CapNomPiste);
}

// Returns an unlinked cell holding one beat; the caller must splice it into both chains.
cMesurePiste *cPartition::NouvelleMesurePiste(cMesure *m, cPiste *p)
{
    auto *mp = new cMesurePiste;
    mp->Mesure = m;
    mp->Piste = p;
    // Not linked yet, so the fresh beat is a plain quarter.
    mp->InsererAccordApres(nullptr);
    mp->CalculerDuree();
    return mp;
}

// Creates the track measures of a measure just linked into the measure chain, and links each
// into its track's chain at the measure's place and into the measure's cross chain.
void cPartition::LierMesure(cMesure *m)
{
    // Requires m to be already linked into the measure chain. As the loop walks the tracks in
    // order, precCroix and suivCroix step along the cross chains of the neighbouring measures, so
    // on track k they point at track k's cells there. This relies on every cross chain listing its
    // cells in track order.
    cMesurePiste *precCroix = m->Precedente ? m->Precedente->PremiereMesurePiste : nullptr;
    cMesurePiste *suivCroix = m->Suivante ? m->Suivante->PremiereMesurePiste : nullptr;
    cMesurePiste *dernier = nullptr;
    for (cPiste *p = PremierePiste; p; p = p->Suivante) {
        cMesurePiste *mp = NouvelleMesurePiste(m, p);
        mp->PrecedenteDansPiste = precCroix;
        mp->SuivanteDansPiste = suivCroix;
        if (precCroix)
            precCroix->SuivanteDansPiste = mp;
        else
            p->PremiereMesurePiste = mp;
        if (suivCroix)
            suivCroix->PrecedenteDansPiste = mp;
        mp->PrecedenteDansMesure = dernier;
        if (dernier)
            dernier->SuivanteDansMesure = mp;
        else
            m->PremiereMesurePiste = mp;
        dernier = mp;
        if (precCroix)
            precCroix = precCroix->SuivanteDansMesure;
        if (suivCroix)
            suivCroix = suivCroix->SuivanteDansMesure;
    }
}

// The same for a track just linked into the track chain.
void cPartition::LierPiste(cPiste *p)
{
    // The mirror of LierMesure. precLong and suivLong step along the neighbouring tracks' chains
    // in measure order, so on measure k they point at that track's k-th cell.
    cMesurePiste *precLong = p->Precedente ? p->Precedente->PremiereMesurePiste : nullptr;
    cMesurePiste *suivLong = p->Suivante ? p->Suivante->PremiereMesurePiste : nullptr;
    cMesurePiste *dernier = nullptr;
    for (cMesure *m = PremiereMesure; m; m = m->Suivante) {
        cMesurePiste *mp = NouvelleMesurePiste(m, p);
        mp->PrecedenteDansMesure = precLong;
        mp->SuivanteDansMesure = suivLong;
        if (precLong)
            precLong->SuivanteDansMesure = mp;
        else
            m->PremiereMesurePiste = mp;
        if (suivLong)
            suivLong->PrecedenteDansMesure = mp;
        mp->PrecedenteDansPiste = dernier;
        if (dernier)
            dernier->SuivanteDansPiste = mp;
        else
            p->PremiereMesurePiste = mp;
        dernier = mp;
        if (precLong)
            precLong = precLong->SuivanteDansPiste;
        if (suivLong)
            suivLong = suivLong->SuivanteDansPiste;
    }
}

cMesure *cPartition::InsererMesureAvant(cMesure *ref)
{
    // The limit is checked before anything is allocated, so a refused insertion changes nothing.
    if (NbMesures >= MaxMesures)
        return nullptr;
    if (!ref)
        ref = PremiereMesure;
    // An empty score has no measure to insert before, so the call falls through to appending.
    if (!ref)
        return InsererMesureApres(nullptr);
    auto *m = new cMesure;
    m->Suivante = ref;
    m->Precedente = ref->Precedente;
    if (ref->Precedente)
        ref->Precedente->Suivante = m;
    else
        PremiereMesure = m;
    ref->Precedente = m;
    // A new measure takes the signature of the one before it. The first measure keeps the default
    // 4/4 fields and only has its length computed.
    if (m->Precedente)
        m->ChangerSignature(m->Precedente->Numerateur, m->Precedente->Denominateur);
    else
        m->CalculerLongueur();
    // The count must grow before IndexerMesures, which sizes the vector from NbMesures.
    ++NbMesures;
    LierMesure(m);
    IndexerMesures();
    return m;
}

cMesure *cPartition::InsererMesureApres(cMesure *ref)
{
    if (NbMesures >= MaxMesures)
        return nullptr;
    // A null reference appends after the last measure.
    if (!ref)
        ref = DerniereMesure();
    auto *m = new cMesure;
    if (!ref) {
        PremiereMesure = m;
    } else {
        m->Precedente = ref;
        m->Suivante = ref->Suivante;
        if (ref->Suivante)
            ref->Suivante->Precedente = m;
        ref->Suivante = m;
    }
    if (m->Precedente)
        m->ChangerSignature(m->Precedente->Numerateur, m->Precedente->Denominateur);
    else
        m->CalculerLongueur();
    ++NbMesures;
    LierMesure(m);
    IndexerMesures();
    return m;
}

bool cPartition::SupprimerMesure(cMesure *m)
{
    if (!m || NbMesures <= 1)
        return false;
    // The marker is unlinked first so the marker chain never points into the freed measure.
    SupprimerMarker(m);
    // The measure's cells are followed through the cross chain. The next pointer is saved before
    // each delete, and each cell is unlinked from its track's chain.
    for (cMesurePiste *mp = m->PremiereMesurePiste; mp;) {
        cMesurePiste *s = mp->SuivanteDansMesure;
        if (mp->PrecedenteDansPiste)
            mp->PrecedenteDansPiste->SuivanteDansPiste = mp->SuivanteDansPiste;
        else
            mp->Piste->PremiereMesurePiste = mp->SuivanteDansPiste;
        if (mp->SuivanteDansPiste)
            mp->SuivanteDansPiste->PrecedenteDansPiste = mp->PrecedenteDansPiste;
        delete mp;
        mp = s;
    }
    if (m->Precedente)
        m->Precedente->Suivante = m->Suivante;
    else
        PremiereMesure = m->Suivante;
    if (m->Suivante)
        m->Suivante->Precedente = m->Precedente;
    delete m;
    --NbMesures;
    IndexerMesures();
    // The selection and the cursor may hold pointers into the freed cells. The selection is
    // dropped, and Resoudre rebuilds the cursor from its numbers: a cursor on measure 5 of 5 moves
    // to measure 4.
    EffacerSelection();
    Resoudre(Curseur);
    return true;
}

cPiste *cPartition::InsererPisteAvant(cPiste *ref)
{
    if (NbPistes >= MaxPistes)
        return nullptr;
    if (!ref)
        ref = PremierePiste;
    if (!ref)
        return InsererPisteApres(nullptr);
    auto *p = new cPiste;
    p->Suivante = ref;
    p->Precedente = ref->Precedente;
    if (ref->Precedente)
        ref->Precedente->Suivante = p;
    else
        PremierePiste = p;
    ref->Precedente = p;
    ++NbPistes;
    LierPiste(p);
    IndexerPistes();
    // The track is named after reindexing, once it has its final place in the chain.
    NommerPiste(p);
    return p;
}

cPiste *cPartition::InsererPisteApres(cPiste *ref)
{
    if (NbPistes >= MaxPistes)
        return nullptr;
    if (!ref)
        ref = DernierePiste();
    auto *p = new cPiste;
    if (!ref) {
        PremierePiste = p;
    } else {
        p->Precedente = ref;
        p->Suivante = ref->Suivante;
        if (ref->Suivante)
            ref->Suivante->Precedente = p;
        ref->Suivante = p;
    }
    ++NbPistes;
    LierPiste(p);
    IndexerPistes();
    NommerPiste(p);
    return p;
}

bool cPartition::SupprimerPiste(cPiste *p)
{
    // Follows the same pattern as SupprimerMesure, with the two chains swapped.
    if (!p || NbPistes <= 1)
        return false;
    for (cMesurePiste *mp = p->PremiereMesurePiste; mp;) {
        cMesurePiste *s = mp->SuivanteDansPiste;
        if (mp->PrecedenteDansMesure)
            mp->PrecedenteDansMesure->SuivanteDansMesure = mp->SuivanteDansMesure;
        else
            mp->Mesure->PremiereMesurePiste = mp->SuivanteDansMesure;
        if (mp->SuivanteDansMesure)
            mp->SuivanteDansMesure->PrecedenteDansMesure = mp->PrecedenteDansMesure;
        delete mp;
        mp = s;
    }
    if (p->Precedente)
        p->Precedente->Suivante = p->Suivante;
    else
        PremierePiste = p->Suivante;
    if (p->Suivante)
        p->Suivante->Precedente = p->Precedente;
    delete p;
    --NbPistes;
    IndexerPistes();
    EffacerSelection();
    Resoudre(Curseur);
    return true;
}

cMarker *cPartition::AjouterMarker(cMesure *m, const std::string &nom, int32_t couleur)
{
    if (!m)
        return nullptr;
    // A measure has at most one marker. An existing one is only renamed and recolored, so the
    // count and the chain stay unchanged.
    if (!m->Marker) {
        auto *k = new cMarker;
        k->Mesure = m;
        m->Marker = k;
        cMarker *avant = nullptr; // the marker of the nearest earlier measure that has one
        // The new marker goes after the marker of the nearest earlier measure, or at the head,
        // which keeps the chain in measure order.
        for (cMesure *x = m->Precedente; x && !avant; x = x->Precedente)
            avant = x->Marker;
        k->Precedent = avant;
        k->Suivant = avant ? avant->Suivant : PremierMarker;
        if (k->Suivant)
            k->Suivant->Precedent = k;
        if (avant)
            avant->Suivant = k;
        else
            PremierMarker = k;
        ++NbMarkers;
    }
    m->Marker->Nom = Couper(nom, CapNomMarker);
    m->Marker->Couleur = couleur;
    return m->Marker;
}

void cPartition::SupprimerMarker(cMesure *m)
{
    if (!m || !m->Marker)
        return;
    cMarker *k = m->Marker;
    // The marker is unlinked from both neighbours before it is deleted, and the measure's pointer
    // is cleared.
    if (k->Precedent)
        k->Precedent->Suivant = k->Suivant;
    else if (PremierMarker == k)
        PremierMarker = k->Suivant;
    if (k->Suivant)
        k->Suivant->Precedent = k->Precedent;
    delete k;
    m->Marker = nullptr;
    --NbMarkers;
}

void cPartition::SupprimerMarkers()
{
    // Each marker is deleted without unlinking, because every marker of the chain hangs on a
    // measure and the head and count are reset right after.
    for (cMesure *m = PremiereMesure; m; m = m->Suivante) {
        delete m->Marker;
        m->Marker = nullptr;
    }
    PremierMarker = nullptr;
    NbMarkers = 0;
}

// Rebuilds the chain, the count and each marker's back pointer only from the measures' Marker
// fields, in measure order.
void cPartition::ReconstruireMarkers()
{
    PremierMarker = nullptr;
    NbMarkers = 0;
    cMarker *dernier = nullptr;
    for (cMesure *m = PremiereMesure; m; m = m->Suivante) {
        cMarker *k = m->Marker;
        if (!k)
            continue;
        k->Mesure = m;
        k->Precedent = dernier;
        k->Suivant = nullptr;
        if (dernier)
            dernier->Suivant = k;
        else
            PremierMarker = k;
        dernier = k;
        ++NbMarkers;
    }
}

void cPartition::ReinitialiserMesure(cMesure *m)
{
    if (!m)
        return;
    // The signature is copied from the previous measure, or set to 4/4 for the first one. The
    // repeats, alternate ending and marker are cleared, and each cell is emptied.
    if (m->Precedente)
        m->ChangerSignature(m->Precedente->Numerateur, m->Precedente->Denominateur);
    else
        m->ChangerSignature(4, 4);
    m->RenvoiDebut = false;
    m->RenvoiFin = 0;
    m->Repetition = 0;
    SupprimerMarker(m);
    for (cMesurePiste *mp = m->PremiereMesurePiste; mp; mp = mp->SuivanteDansMesure)
        mp->Vider();
}

void cPartition::ReinitialiserPiste(cPiste *p, bool garderProprietes)
{
    if (!p)
        return;
    // When the properties are kept, only the play flags and the contents are reset.
    if (!garderProprietes) {
        p->ProprietesParDefaut();
        NommerPiste(p);
    }
    p->Solo = false;
    p->Muet = false;
    p->Visible = true;
    for (cMesurePiste *mp = p->PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste)
        mp->Vider();
}

cMesure *cPartition::DerniereMesure() const
{
    // The vector is used only when it is current: not during loading and large enough for the
    // count. Otherwise the chain is walked.
    if (!EnChargement && NbMesures > 0 && static_cast<int>(Mesures.size()) > NbMesures)
        return Mesures[NbMesures];
    cMesure *m = PremiereMesure;
    while (m && m->Suivante)
        m = m->Suivante;
    return m;
}

cMesure *cPartition::MesureNumero(int n) const
{
    // Numbers outside 1..NbMesures give null, whichever path is taken.
    if (n < 1 || n > NbMesures)
        return nullptr;
    if (!EnChargement && static_cast<int>(Mesures.size()) > n)
        return Mesures[n];
    cMesure *m = PremiereMesure;
    for (int i = 1; m && i < n; ++i)
        m = m->Suivante;
    return m;
}

cPiste *cPartition::DernierePiste() const
{
    if (!EnChargement && NbPistes > 0 && static_cast<int>(Pistes.size()) > NbPistes)
        return Pistes[NbPistes];
    cPiste *p = PremierePiste;
    while (p && p->Suivante)
        p = p->Suivante;
    return p;
}

cPiste *cPartition::PisteNumero(int n) const
{
    if (n < 1 || n > NbPistes)
        return nullptr;
    if (!EnChargement && static_cast<int>(Pistes.size()) > n)
        return Pistes[n];
    cPiste *p = PremierePiste;
    for (int i = 1; p && i < n; ++i)
        p = p->Suivante;
    return p;
}

cMesurePiste *cPartition::MesurePisteDe(int numMesure, int numPiste) const
{
    cMesure *m = MesureNumero(numMesure);
    if (!m || numPiste < 1 || numPiste > NbPistes)
        return nullptr;
    // The cross chain is walked, so the result relies on that chain being in track order.
    cMesurePiste *mp = m->PremiereMesurePiste;
    for (int i = 1; mp && i < numPiste; ++i)
        mp = mp->SuivanteDansMesure;
    return mp;
}

void cPartition::IndexerMesures()
{
    // While loading, the vector is left stale and the lookups above walk the chain instead. The
    // loop stops at NbMesures, so a chain longer than the count cannot write past the vector.
    if (EnChargement)
        return;
    Mesures.assign(static_cast<std::size_t>(NbMesures) + 1, nullptr);
    int i = 0;
    for (cMesure *m = PremiereMesure; m && i < NbMesures; m = m->Suivante) {
        Mesures[++i] = m;
        m->Index = i;
    }
}

void cPartition::IndexerPistes()
{
    if (EnChargement)
        return;
    Pistes.assign(static_cast<std::size_t>(NbPistes) + 1, nullptr);
    int i = 0;
    for (cPiste *p = PremierePiste; p && i < NbPistes; p = p->Suivante) {
        Pistes[++i] = p;
        p->Index = i;
    }
}

void cPartition::MarquerModifie()
{
    // After Nouveau, Modifie and Vierge are both true, so the first edit still passes once to
    // clear the blank flag. Later edits return here without notifying the interface again.
    if (Modifie && !Vierge)
        return;
    Modifie = true;
    Vierge = false;
    if (Interface)
        Interface->EtatEnregistrer(true);
}

void cPartition::MarquerEnregistre()
{
    // Vierge is left as it is; only the modified flag and the interface's save state change.
    Modifie = false;
    if (Interface) {
        Interface->EtatEnregistrer(false);
        Interface->ActualiserTitre();
    }
}

bool cPartition::Resoudre(rPosition &pos) const
{
    // An empty score resets the position and fails.
    if (NbMesures < 1 || NbPistes < 1) {
        pos = rPosition{};
        return false;
    }
    pos.NumMesure = std::clamp(pos.NumMesure, 1, NbMesures);
    pos.NumPiste = std::clamp(pos.NumPiste, 1, NbPistes);
    pos.MesurePiste = MesurePisteDe(pos.NumMesure, pos.NumPiste);
    cMesurePiste *mp = pos.MesurePiste;
    // The beat number is clamped to at least 1, even for a cell with no beats; the walk then finds
    // no beat and the call fails.
    pos.NumTemps = std::clamp(pos.NumTemps, 1, std::max(1, mp->NbAccords));
    cAccord *a = mp->PremierAccord;
    for (int i = 1; a && i < pos.NumTemps; ++i)
        a = a->Suivant;
    pos.Accord = a;
    if (!a) {
        pos.Note = nullptr;
        return false;
    }
    // Notes is indexed from 1: a string number of 7 on a 6-note beat becomes 6. The result tells
    // whether a note was found.
    pos.NumCorde = std::clamp(pos.NumCorde, 1, std::max(1, a->NbNotes));
    pos.Note = a->Notes[pos.NumCorde];
    return pos.Note != nullptr;
}

void cPartition::PositionCurseur(rPosition &pos) const
{
    pos = Curseur;
    Resoudre(pos);
}

void cPartition::PlacerCurseur(const rPosition &pos)
{
    Curseur = pos;
    Resoudre(Curseur);
}

void cPartition::Selectionner(const rPosition &ancre, int nb)
{
    // The anchor is resolved on a copy, so the caller's position is unchanged. A count below 1, or
    // an anchor that does not resolve, clears the selection.
    rPosition a = ancre;
    if (nb < 1 || !Resoudre(a)) {
        EffacerSelection();
        return;
    }
    SelectionActive = true;
    SelNbAccords = nb;
    SelMesurePiste = a.MesurePiste;
    SelNumMesure = a.NumMesure;
    SelAccord = a.Accord;
    SelNumTemps = a.NumTemps;
    SelTempsDebut = a.MesurePiste->TempsDepuisDebutMesure(a.Accord);
    cMesurePiste *mp = a.MesurePiste;
    cAccord *b = a.Accord;
    int numMesure = a.NumMesure;
    int numTemps = a.NumTemps;
    // Steps nb - 1 beats forward in the same track, crossing into the next measure's first beat.
    // From beat 3 of a 4-beat measure, nb = 3 ends on beat 1 of the next measure. At the track's
    // end the walk stops, so SelNbAccords can exceed the beats actually covered.
    for (int i = 1; i < nb; ++i) {
        if (b->Suivant) {
            b = b->Suivant;
            ++numTemps;
        } else if (mp->SuivanteDansPiste) {
            mp = mp->SuivanteDansPiste;
            b = mp->PremierAccord;
            ++numMesure;
            numTemps = 1;
        } else {
            break; // the walk stops at the last measure
        }
    }
    SelFinMesurePiste = mp;
    SelFinAccord = b;
    SelFinNumMesure = numMesure;
    SelFinNumTemps = numTemps;
}

void cPartition::EffacerSelection()
{
    SelectionActive = false;
    SelNbAccords = 0;
    SelMesurePiste = SelFinMesurePiste = nullptr;
    SelAccord = SelFinAccord = nullptr;
    SelNumMesure = SelNumTemps = SelFinNumMesure = SelFinNumTemps = 0;
    SelTempsDebut = 0;
}

long long cPartition::NbAccordsTotal() const
{
    // Counts in long long, summing NbAccords over every cell of every track.
    long long n = 0;
    for (cPiste *p = PremierePiste; p; p = p->Suivante)
        for (cMesurePiste *mp = p->PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste)
            n += mp->NbAccords;
    return n;
}

long long cPartition::NbNotesJouees() const
{
    // Counts through each beat's note chain and keeps notes of types 1 to 3 only.
    long long n = 0;
    for (cPiste *p = PremierePiste; p; p = p->Suivante)
        for (cMesurePiste *mp = p->PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste)
            for (cAccord *a = mp->PremierAccord; a; a = a->Suivant)
                for (cNote *x = a->PremiereNote; x; x = x->Suivante)
                    if (x->Type >= 1 && x->Type <= 3)
                        ++n;
    return n;
}
