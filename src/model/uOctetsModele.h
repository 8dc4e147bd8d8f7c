// What the model takes in memory: the bytes of each object and of what it owns, and the budget
// a file reader spends on what a file announces before it builds it.
#pragma once

#include <cstddef>
#include <string>

class cNote;
class cAccord;
class cMesurePiste;
class cPartition;

// Bytes of an object and of everything it owns (notes, beats, attachments, index tables, the
// heap part of texts). Allocator headers are not counted.
std::size_t OctetsModele(const cNote &n);
std::size_t OctetsModele(const cAccord &a);
std::size_t OctetsModele(const cMesurePiste &mp);
std::size_t OctetsModele(const cPartition &p);
std::size_t OctetsTexte(const std::string &s);

// A beat as readers create it, with one empty note per string, and a track measure holding one
// such beat (what inserting a measure or a track creates for each track or measure).
std::size_t OctetsAccordVide(int nbCordes);
std::size_t OctetsMesurePisteVide(int nbCordes);

// Model bytes a reader may build: a small allowance for any file, and OctetsParOctetLu for each
// byte of it. A reader's records are small against what they become: a track measure of 8
// bytes holds a beat and its 6 notes (472 bytes), and a rest of 4 bytes is a beat of 7 notes on
// a 7-string track (432 bytes), the densest record a saved score holds in bulk. 128 leaves
// room for every score of a normal shape, the 1,024 x 256 score of empty measures included
// (about 60 bytes a byte); past it, a file is a short text that announces a great deal:
// thousands of beats of 3 bytes without a note, notes 3 bytes apart with nothing else, lines
// with nothing on them. The allowance lets a file of a few bytes build a small score whatever
// it holds.
constexpr std::size_t OctetsParOctetLu = 128;
constexpr std::size_t OctetsLectureMin = 1u << 20;

// The budget of one reading. A reader takes from it before each allocation that a count in the
// file asks for, and refuses the file, as damaged, when a count asks for more than is left.
class cBudgetLecture {
public:
    explicit cBudgetLecture(std::size_t octetsLus);

    // Takes nb objects of `taille` bytes; false, taking nothing, when they do not fit.
    bool Prendre(std::size_t nb, std::size_t taille = 1);
    // Gives back what a reader has freed again (working lists).
    void Rendre(std::size_t nb, std::size_t taille = 1);
    std::size_t Reste() const { return Disponible; }

private:
    std::size_t Disponible;
    std::size_t Total;
};
