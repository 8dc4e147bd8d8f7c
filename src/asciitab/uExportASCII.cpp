/*
 * Turns one track of a score into plain-text tablature, optionally writes it to disk, and proposes
 * a file name for it. ConstruireTexteASCII writes the header lines first: the title centred, the
 * author flush right, then the track name and the instructions. Each measure is then laid out on
 * its own in a scratch cLignes by ConstruireMesure and copied after the previous ones into the
 * current system. The system is flushed with Vider whenever the next measure would pass the width.
 * EcrireFichierTAB builds the lines as Windows-1252, converts each one to UTF-8 and writes them,
 * returning CleEcriture in `cle` on any failure.
 */
#include "asciitab/uExportASCII.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "app/uDocument.h"
#include "fileio/uEcritureSure.h"
#include "model/uCodage.h"
#include "model/uPartition.h"

namespace {

// The message key handed back in `cle` when there is no such track, no path, or the write fails.
const char *const CleEcriture = "ASCIIExp-EcritureFichierImpossibleExportAb";

// Indexed by pitch modulo 12, so C is 0 and B is 11.
constexpr std::array<const char *, 12> NomsNotes = {"C",  "C#", "D",  "D#", "E",  "F",
                                                    "F#", "G",  "G#", "A",  "A#", "B"};

// A set of lines of width W, written column by column (1-based); every write outside
// columns 1..W is dropped.
class cLignes {
public:
    // One line more than strings, for the chord names; with nbCordes 0 only that line exists,
    // which the header lines use.
    cLignes(int nbCordes, int largeur) : W(largeur), Lignes(static_cast<std::size_t>(nbCordes) + 1)
    {
        Effacer();
    }

    // Blank again, keeping the lines' memory: one set serves every measure.
    void Effacer()
    {
        for (std::string &l : Lignes)
            l.assign(static_cast<std::size_t>(W), '-');
        // String lines start as dashes, the chord-name line as blanks.
        Lignes[0].assign(static_cast<std::size_t>(W), ' ');
    }

    // Line 0 is the chord-name line, lines 1..n the strings from string 1 down.
    void Ecrire(int ligne, int colonne, std::string_view texte)
    {
        std::string &l = Lignes[static_cast<std::size_t>(ligne)];
        for (std::size_t i = 0; i < texte.size(); ++i) {
            // Example: Ecrire(1, W - 1, "12x") fills columns W - 1 and W, and the "x" is dropped.
            const long long c = colonne + static_cast<long long>(i);
            if (c >= 1 && c <= W)
                l[static_cast<std::size_t>(c - 1)] = texte[i];
        }
    }
    // Draws on the string lines only, never on the chord-name line.
    void Colonne(int colonne, char c)
    {
        for (std::size_t k = 1; k < Lignes.size(); ++k)
            Ecrire(static_cast<int>(k), colonne, std::string_view(&c, 1));
    }
    // Outside the line it answers a blank, so a test for '|' fails there.
    char A(int ligne, int colonne) const
    {
        if (colonne < 1 || colonne > W)
            return ' ';
        return Lignes[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne - 1)];
    }

    int W;
    std::vector<std::string> Lignes;
};

// The two string lines that carry the repeat dots, by string count (none for other counts).
std::array<int, 2> CordesPoints(int nbCordes)
{
    switch (nbCordes) {
    case 4: return {2, 3};
    case 5: return {2, 4};
    case 6: return {3, 4};
    default: return {0, 0};
    }
}

void Points(cLignes &l, int nbCordes, int colonne)
{
    for (int s : CordesPoints(nbCordes))
        if (s > 0)
            l.Ecrire(s, colonne, "*");
}

// Columns a beat's duration takes after its text.
int Avance(int code, bool pointe)
{
    // Example: a quarter (code 0) takes 4 columns and 6 when dotted; codes 2 and above take 1.
    switch (code) {
    case -2: return 16;
    case -1: return pointe ? 12 : 8;
    case 0: return pointe ? 6 : 4;
    case 1: return pointe ? 3 : 2;
    default: return 1;
    }
}

// The letter after a fret: the last of these that applies.
char LettreEffet(const cAccord &a, const cNote &n)
{
    // Later tests overwrite earlier ones, so a bend wins over a slide, a slide over a hammer-on,
    // and any note letter over the beat's vibrato or tap letter.
    char l = 0;
    if (a.Effets) {
        if (a.Effets->Vibrato)
            l = '~';
        if (a.Effets->Frappe == 1)
            l = 't';
        if (a.Effets->Frappe == 2)
            l = 's';
    }
    if (n.Effets) {
        if (n.Effets->HammerPullOff)
            l = 'h';
        if (n.Effets->Slide)
            l = '/';
        if (n.Effets->Bend)
            l = (n.Effets->Bend->Type == 2 || n.Effets->Bend->Type == 5) ? 'r' : 'b';
    }
    return l;
}

// Lays one measure out in `m` (blank lines of width W); returns its width.
int ConstruireMesure(cLignes &m, const cLignes &systeme, int utilisees, const cMesurePiste &mp,
                     bool premiere, bool derniere, int nbCordes)
{
    const cPiste &piste = *mp.Piste;
    const cMesure &mesure = *mp.Mesure;
    int c = 1;
    // Only the first measure carries the tuning names, all padded to the widest: with one "C#"
    // among single letters, every label is 2 columns.
    if (premiere) {
        std::vector<std::string> etiquettes;
        std::size_t largeur = 1;
        for (int s = 1; s <= nbCordes; ++s) {
            const int hauteur = piste.AccordageCorde(s);
            // Keeps negative pitches in 0..11: -1 gives 11, "B".
            etiquettes.push_back(NomsNotes[static_cast<std::size_t>(((hauteur % 12) + 12) % 12)]);
            largeur = std::max(largeur, etiquettes.back().size());
        }
        for (int s = 1; s <= nbCordes; ++s) {
            std::string e = etiquettes[static_cast<std::size_t>(s - 1)];
            e.resize(largeur, ' ');
            m.Ecrire(s, c, e);
        }
        c += static_cast<int>(largeur);
    }
    if (premiere || mesure.RenvoiDebut) {
        // The previous measure's closing bar, or its closing double bar, counts toward the
        // double bar that opens this one.
        int barres = 2;
        // Example: if the system so far ends in "||", no bar is added; if it ends in a single "|",
        // one is added; otherwise two.
        if (utilisees > 0 && systeme.A(1, utilisees) == '|')
            barres = systeme.A(1, utilisees - 1) == '|' ? 0 : 1;
        for (int i = 0; i < barres; ++i)
            m.Colonne(c + i, '|');
        c += barres;
        if (mesure.RenvoiDebut) {
            Points(m, nbCordes, c);
            c += 1;
        }
    }
    // Two dashes before the first beat.
    c += 2;
    for (const cAccord *a = mp.PremierAccord; a; a = a->Suivant) {
        if (a->Diagramme)
            m.Ecrire(0, c, a->Diagramme->NomTexte());
        std::size_t plusLarge = 0;
        // Frets are written only for beats whose Etat is 1; any other beat only moves the column
        // on.
        if (a->Etat == 1) {
            // Notes are indexed from 1, one per string.
            for (int s = 1; s <= nbCordes && s <= a->NbNotes; ++s) {
                const cNote &n = *a->Notes[s];
                std::string texte;
                if (n.Type == 1)
                    texte = std::to_string(n.Case);
                else if (n.Type == 3)
                    texte = "x";
                if (texte.empty())
                    continue;
                m.Ecrire(s, c, texte);
                // The letter is not counted in the beat's width: the next beat may follow it
                // at once.
                const int apres = c + static_cast<int>(texte.size());
                if (apres <= m.W)
                    if (const char l = LettreEffet(*a, n))
                        m.Ecrire(s, apres, std::string_view(&l, 1));
                plusLarge = std::max(plusLarge, texte.size());
            }
        }
        // Example: fret "12" on a quarter moves on 2 + 4 = 6 columns.
        c += static_cast<int>(plusLarge) + Avance(a->CodeDuree, a->Pointe);
    }
    if (mesure.RenvoiFin >= 1) {
        if (mesure.RenvoiFin > 1) {
            const std::string k = std::to_string(mesure.RenvoiFin) + "x";
            // Example: "3x" is placed at c + 1 and c + 2, above the dot column's neighbours, the
            // closing bars.
            m.Ecrire(0, c + 3 - static_cast<int>(k.size()), k);
        }
        Points(m, nbCordes, c);
        c += 1;
        m.Colonne(c, '|');
        c += 1;
    }
    m.Colonne(c, '|');
    c += 1;
    // The last measure ends on a double bar, unless a closing repeat has already drawn two bars.
    if (derniere && mesure.RenvoiFin < 1) {
        m.Colonne(c, '|');
        c += 1;
    }
    // c is the next free column, so the width is c - 1.
    return c - 1;
}

// Keeps the used columns of every line, adds two blank lines and resets the system for the next
// measures.
void Vider(std::vector<std::string> &sortie, cLignes &systeme, int &utilisees)
{
    const auto n = static_cast<std::size_t>(std::min(utilisees, systeme.W));
    for (const std::string &l : systeme.Lignes)
        sortie.push_back(l.substr(0, n));
    sortie.emplace_back();
    sortie.emplace_back();
    systeme.Effacer();
    utilisees = 0;
}

std::string Minuscules(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::vector<std::string> ConstruireTexteASCII(const cPartition &p, const cPiste &piste,
                                              int largeur)
{
    // Out-of-range widths and string counts are pulled into the allowed range rather than refused.
    const int W = std::clamp(largeur, 1, LargeurASCIIMax);
    const int nbCordes = std::clamp(piste.NbCordes, 1, MaxCordes);
    std::vector<std::string> sortie;
    const cInformations &info = *p.Informations;
    if (!info.Titre.empty()) {
        cLignes l(0, W);
        const int L = static_cast<int>(info.Titre.size());
        // Example: W 40 and a title of 10 characters give Arrondi(14.0) + 1, so the title starts
        // at column 15.
        l.Ecrire(0, static_cast<int>(Arrondi((W - L) / 2.0 - 1)) + 1, info.Titre);
        sortie.push_back(l.Lignes[0]);
        sortie.emplace_back();
        sortie.emplace_back();
    }
    if (!info.Auteur.empty()) {
        cLignes l(0, W);
        // Flush right: an 8-character author on W 40 fills columns 33..40; a longer one loses its
        // first characters.
        l.Ecrire(0, W - static_cast<int>(info.Auteur.size()) + 1, info.Auteur);
        sortie.push_back(l.Lignes[0]);
    }
    std::string nom = piste.Nom;
    if (piste.Capo > 0)
        nom += " (Capo " + std::to_string(piste.Capo) + ")";
    if (!nom.empty())
        sortie.push_back(nom);
    if (!info.Instructions.empty())
        sortie.push_back(info.Instructions);
    // Three blank lines separate the header from the first system.
    if (!info.Auteur.empty() || !info.Instructions.empty())
        sortie.insert(sortie.end(), 3, std::string());

    cLignes systeme(nbCordes, W);
    cLignes mesure(nbCordes, W);
    int utilisees = 0;
    for (const cMesurePiste *mp = piste.PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste) {
        mesure.Effacer();
        // The same scratch lines serve each measure, cleared just before.
        const int w = ConstruireMesure(mesure, systeme, utilisees, *mp,
                                       mp == piste.PremiereMesurePiste,
                                       mp->SuivanteDansPiste == nullptr, nbCordes);
        // A measure wider than the line is cut; it never leaves an empty system behind.
        if (utilisees > 0 && utilisees + w > W)
            Vider(sortie, systeme, utilisees);
        // Copies the measure after the used columns; only up to W of its columns are taken, and
        // Ecrire drops anything past the line.
        for (std::size_t k = 0; k < systeme.Lignes.size(); ++k)
            systeme.Ecrire(static_cast<int>(k), utilisees + 1,
                           std::string_view(mesure.Lignes[k])
                               .substr(0, static_cast<std::size_t>(std::min(w, W))));
        utilisees += w;
    }
    // Always flushes: a track with no measure still yields nbCordes + 1 empty lines and two blank
    // ones.
    Vider(sortie, systeme, utilisees);
    return sortie;
}

std::string ContenuFichierTexte(const std::vector<std::string> &lignesUtf8)
{
    std::string s;
    for (const std::string &l : lignesUtf8) {
        s += l;
        // Every line, the last one too, ends with a line feed.
        s += '\n';
    }
    return s;
}

std::string NomProposeASCII(const cPartition &p)
{
    if (!p.Chemin.empty()) {
        const std::string nom = PartieNomFichier(p.Chemin);
        // The directory part is what remains of the path once the file name is taken off its end.
        const std::string dossier = p.Chemin.substr(0, p.Chemin.size() - nom.size());
        std::string n = Minuscules(nom);
        // Lower-cases the name and replaces its last four characters with ".tab": "Song.GP5"
        // becomes "song.tab". A name shorter than four characters gets ".tab" appended instead.
        n = n.size() >= 4 ? n.substr(0, n.size() - 4) + ".tab" : n + ".tab";
        return dossier + n;
    }
    // A score with no path is named after its title; an empty result means no name is proposed.
    std::string n = NomProposeDepuisTitre(p.Informations->Titre);
    if (n.empty())
        return {};
    // The proposed name's last four characters are dropped, and the rest is converted from
    // Windows-1252 before ".tab" is added.
    return Win1252VersUtf8(n.substr(0, n.size() - 4)) + ".tab";
}

bool EcrireFichierTAB(const cPartition &p, int numPiste, int largeur, const std::string &chemin,
                      std::string &cle)
{
    const cPiste *piste = p.PisteNumero(numPiste);
    // Neither a missing track nor an empty path is attempted.
    if (!piste || chemin.empty()) {
        cle = CleEcriture;
        return false;
    }
    std::vector<std::string> lignes = ConstruireTexteASCII(p, *piste, largeur);
    for (std::string &l : lignes)
        l = Win1252VersUtf8(l);
    if (!EcrireFichierSur(chemin, ContenuFichierTexte(lignes))) {
        cle = CleEcriture;
        return false;
    }
    return true;
}
