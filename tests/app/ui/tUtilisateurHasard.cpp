// A random user: long seeded runs of what a user does in the real main window — frets and
// durations typed, moves, every enabled command, dialogs poked then confirmed or cancelled,
// copy and paste, bursts of undo and redo, play, stop and loop with edits in between, the
// mixer, New/Open/Save, imports of published files, resizes. After every step the score must
// satisfy the model's invariants, and every 100 steps it must save and read back to the same
// bytes. The steps are deterministic from the seed (playback itself runs on the real clock);
// a failure, or a crash, prints the last steps with their numbers.
//
// PLEC_HASARD_GRAINE (seed), PLEC_HASARD_PAS (steps) and PLEC_HASARD_TRACE=1 (print each step
// as it runs) change the run; scripts/utilisateur-hasard.sh sets them.
#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>

#include "app/uCommandes.h"
#include "app/ui/uDialogues.h"
#include "chords/uListeAccordsImpression.h"
#include "config/ui/DlgMyMsg.h"
#include "fileio/uFichierPLT.h"
#include "model/uCoherence.h"
#include "playback/uPeripheriques.h"
#include "playback/uSynthInterne.h"
#include "playback/ui/uLectureUI.h"
#include "support/FabriqueMidi.h"
#include "support/ui/FenetreTest.h"

namespace {

namespace fs = std::filesystem;

long Environnement(const char *nom, long defaut)
{
    const char *v = std::getenv(nom);
    return v && *v ? std::strtol(v, nullptr, 10) : defaut;
}

// The last steps, kept preformatted so that a crash handler can write them out.
class cJournal {
public:
    static constexpr std::size_t Taille = 200;
    void Ajouter(long pas, const std::string &s)
    {
        Lignes[Suivante % Taille] = "#" + std::to_string(pas) + " " + s + "\n";
        ++Suivante;
        if (Trace)
            std::fputs(Lignes[(Suivante - 1) % Taille].c_str(), stderr);
    }
    void Ecrire(int fd) const
    {
        const std::size_t debut = Suivante > Taille ? Suivante - Taille : 0;
        for (std::size_t k = debut; k < Suivante; ++k) {
            const std::string &l = Lignes[k % Taille];
            if (::write(fd, l.data(), l.size()) < 0)
                return;
        }
    }
    std::string Texte() const
    {
        std::string t;
        const std::size_t debut = Suivante > Taille ? Suivante - Taille : 0;
        for (std::size_t k = debut; k < Suivante; ++k)
            t += Lignes[k % Taille];
        return t;
    }
    bool Trace = false;
    long Graine = 0;

private:
    std::array<std::string, Taille> Lignes;
    std::size_t Suivante = 0;
};

cJournal *JournalCourant = nullptr;

void EcrireJournalCrash()
{
    if (!JournalCourant)
        return;
    char tete[96];
    const int n = std::snprintf(tete, sizeof tete, "\nRandom user, seed %ld: the last steps\n",
                                JournalCourant->Graine);
    if (::write(2, tete, static_cast<std::size_t>(n)) < 0)
        return;
    JournalCourant->Ecrire(2);
}

extern "C" void SignalCrash(int sig)
{
    EcrireJournalCrash();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_set_death_callback(void (*)(void));
#endif

namespace {

class UtilisateurHasard : public FenetreTest {
protected:
    std::mt19937 Hasard;
    cJournal Journal;
    long Pas = 0;
    QTimer Fermeur;
    std::vector<std::string> Enregistres; // score files this run saved
    std::vector<std::string> Midi, Textes;
    int Avances = 0; // engine ticks run by the pumps
    FnChoisirCouleur ChoixCouleurAvant;

    int De(int n) { return n <= 1 ? 0 : static_cast<int>(Hasard() % static_cast<unsigned>(n)); }
    bool Chance(int pourcent) { return De(100) < pourcent; }
    template <class T> const T &Un(const std::vector<T> &v) { return v[De(static_cast<int>(v.size()))]; }
    void Noter(const std::string &s) { Journal.Ajouter(Pas, s); }

    // Playback runs on a clock of the test's own, moved 100 ms at each engine tick, into two
    // ports that record: the same seed plays the same notes at the same steps.
    cHorlogeManuelle Horloge;
    std::shared_ptr<cJournalCapture> Sortie = std::make_shared<cJournalCapture>();

    void SetUp() override
    {
        TLecture::FabriqueBibliotheque = [this] {
            std::vector<rPeripherique> v;
            for (const char *nom : {NomSynthInterne, "Recording port"})
                v.push_back({nom, [this](int port, std::string &) {
                                 return std::unique_ptr<iPeripheriqueSortie>(
                                     std::make_unique<cPeripheriqueCapture>(Sortie, port));
                             }});
            return std::make_unique<cBibliothequeMidi>(std::move(v), &Horloge);
        };
        FenetreTest::SetUp();
        // The window's timers would tick on the wall clock: the steps tick instead.
        if (TLecture *l = TLecture::Instance()) {
            l->MIDITimer.setInterval(24 * 3600 * 1000);
            l->AffichageTimer.setInterval(24 * 3600 * 1000);
        }
        Journal.Graine = Environnement("PLEC_HASARD_GRAINE", 20261213);
        Journal.Trace = Environnement("PLEC_HASARD_TRACE", 0) != 0;
        Hasard.seed(static_cast<unsigned>(Journal.Graine));
        JournalCourant = &Journal;
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer reports the fault; the journal follows its report.
        __sanitizer_set_death_callback(EcrireJournalCrash);
#else
        for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            std::signal(s, SignalCrash);
#endif
        for (const char *d : {"midi", "ascii"}) {
            const fs::path c = fs::path(PLEC_CORPUS_DIR) / d;
            if (fs::is_directory(c))
                for (const auto &e : fs::directory_iterator(c))
                    (std::string(d) == "midi" ? Midi : Textes).push_back(e.path().string());
        }
        std::sort(Midi.begin(), Midi.end());
        std::sort(Textes.begin(), Textes.end());
        f->ChoisirFichier = [this](bool enregistrer, const QString &, const QString &filtre) {
            return QString::fromStdString(Fichier(enregistrer, filtre.toStdString()));
        };
        ChoixCouleurAvant = ChoixCouleur();
        ChoixCouleur() = [this](const QColor &, QWidget *) {
            return Chance(20) ? QColor() : QColor::fromRgb(Hasard() & 0xFFFFFF); // or cancel
        };
        // Modal dialogs and pop-up menus are answered as they come, from the event loop they
        // run in.
        Fermeur.setInterval(2);
        QObject::connect(&Fermeur, &QTimer::timeout, [this] { RepondreAuxDialogues(); });
        Fermeur.start();
        f->activateWindow();
        f->ChampClavier()->setFocus();
    }
    void TearDown() override
    {
        Fermeur.stop();
        JournalCourant = nullptr;
#if !defined(__SANITIZE_ADDRESS__)
        for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            std::signal(s, SIG_DFL);
#endif
        ChoixCouleur() = ChoixCouleurAvant;
        if (f) {
            f->Document().Partition().Modifie = false; // no question at the end
            f->Document().Partition().Vierge = true;
        }
        FenetreTest::TearDown();
        TLecture::FabriqueBibliotheque = nullptr;
    }

    // What the file dialog answers: a corpus file for the imports, a file of this run or a
    // new name for scores, sometimes nothing (cancel) or a name that cannot be written.
    std::string Fichier(bool enregistrer, const std::string &filtre)
    {
        std::string r;
        if (Chance(10))
            r = "";
        else if (enregistrer)
            r = Chance(5) ? Chemin("missing/folder/x.pl3")
                          : Chemin(("s" + std::to_string(De(6)) + ".pl3").c_str());
        else if (filtre.find(".mid") != std::string::npos && !Midi.empty())
            r = Un(Midi);
        else if ((filtre.find(".tab") != std::string::npos ||
                  filtre.find(".txt") != std::string::npos) && !Textes.empty())
            r = Un(Textes);
        else if (!Enregistres.empty() && Chance(85))
            r = Un(Enregistres);
        else
            r = Chemin("nowhere.pl3");
        if (enregistrer && !r.empty() && r.find("missing") == std::string::npos &&
            std::find(Enregistres.begin(), Enregistres.end(), r) == Enregistres.end())
            Enregistres.push_back(r);
        Noter("  file dialog -> " + (r.empty() ? std::string("(cancel)") : r));
        return r;
    }

    // ------------------------------------------------------------ dialogs

    // One answer at a time: the click that answers may itself run a nested dialog.
    QPointer<QWidget> EnCours;
    std::map<QWidget *, int> Essais;

    // From the timer: only a dialog or menu that blocks a step in its own event loop is
    // answered here; the others wait for the end of the step, so that the answers come in the
    // same order whatever the timing.
    void RepondreAuxDialogues()
    {
        if (EnCours || QThread::currentThread()->loopLevel() == 0)
            return;
        QWidget *w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            Essais.clear();
            Champs.clear();
            return;
        }
        EnCours = w;
        const int essai = ++Essais[w];
        QPointer<QWidget> cible(w);
        // Deferred: this timer must return before anything that may block in a nested loop.
        QTimer::singleShot(0, [this, cible, essai] {
            EnCours = nullptr; // the answer may run a dialog of its own, answered in turn
            if (cible && cible->isVisible())
                Agir(cible, essai);
        });
    }

    // At the end of a step: whatever it left open is answered now.
    void Drainer()
    {
        for (int k = 0; k < 20; ++k) {
            QWidget *w = QApplication::activePopupWidget();
            if (!w)
                w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                break;
            Agir(w, ++Essais[w]);
            QApplication::processEvents();
        }
        Essais.clear();
        Champs.clear();
    }

    void Agir(QWidget *w, int essai)
    {
        const std::string classe = w->metaObject()->className();
        if (auto *m = qobject_cast<QMenu *>(w)) {
            std::vector<QAction *> choix;
            for (QAction *a : m->actions())
                if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu())
                    choix.push_back(a);
            if (!choix.empty() && Chance(50) && essai < 3) {
                QAction *a = Un(choix);
                Noter("  menu " + m->objectName().toStdString() + " -> " +
                      a->objectName().toStdString());
                m->close();
                a->trigger();
            } else {
                Noter("  menu " + m->objectName().toStdString() + " closed");
                m->close();
            }
            return;
        }
        if (auto *b = qobject_cast<TFMyMsg *>(w)) {
            std::vector<QPushButton *> boutons;
            for (QPushButton *x : {b->BoutonOui(), b->BoutonNon(), b->BoutonAnnuler(), b->BoutonOK()})
                if (x && x->isVisible())
                    boutons.push_back(x);
            if (boutons.empty()) {
                b->reject();
                return;
            }
            QPushButton *x = Un(boutons);
            Noter("  message -> " + x->text().toStdString());
            x->click();
            return;
        }
        auto *d = qobject_cast<QDialog *>(w);
        if (!d) {
            Noter("  window " + classe + " closed");
            w->close();
            return;
        }
        if (qobject_cast<QFileDialog *>(d) || qobject_cast<QColorDialog *>(d) ||
            classe == "QFontDialog" || classe == "QPrintDialog" || classe == "QPageSetupDialog" ||
            classe == "QPrintPreviewDialog") {
            Noter("  dialog " + classe + " cancelled");
            d->reject();
            return;
        }
        if (essai == 1)
            RetenirChamps(d);
        if (essai > 3) {
            // Enough: cancelled, or where only OK closes it (a track being added), its fields
            // as they came and OK.
            QPointer<QDialog> garde(d);
            Noter("  dialog " + classe + " cancelled");
            d->reject();
            if (!garde || !garde->isVisible())
                return;
            RendreChamps(d);
            if (QPushButton *ok = BoutonOK(d); ok && essai < 10) {
                Noter("  dialog " + classe + " fields as they came, OK");
                ok->click();
            } else {
                ADD_FAILURE() << classe << " cannot be closed";
                d->done(QDialog::Rejected);
            }
            return;
        }
        if (auto *i = qobject_cast<QInputDialog *>(d)) {
            if (i->inputMode() == QInputDialog::IntInput)
                i->setIntValue(De(40) - 5);
            else
                i->setTextValue(QString::number(De(200)));
            Noter("  input dialog -> " + i->textValue().toStdString());
            Chance(70) ? i->accept() : i->reject();
            return;
        }
        // A dialog of the program: a few fields changed, then OK or Cancel.
        const int n = De(5);
        for (int k = 0; k < n; ++k)
            if (!Toucher(d))
                return; // the dialog went
        QPushButton *ok = BoutonOK(d);
        if (ok && Chance(65)) {
            Noter("  dialog " + classe + " OK");
            ok->click();
        } else {
            Noter("  dialog " + classe + " cancelled");
            d->reject();
        }
    }

    static QPushButton *BoutonOK(QDialog *d)
    {
        QPushButton *ok = d->findChild<QPushButton *>("BT_OK");
        if (!ok)
            if (auto *bb = d->findChild<QDialogButtonBox *>())
                ok = bb->button(QDialogButtonBox::Ok);
        return ok && ok->isVisible() && ok->isEnabled() ? ok : nullptr;
    }

    // The fields of a dialog as it opened, to give them back.
    std::map<QWidget *, std::vector<std::pair<QPointer<QWidget>, QString>>> Champs;
    void RetenirChamps(QDialog *d)
    {
        auto &v = Champs[d];
        v.clear();
        for (QLineEdit *e : d->findChildren<QLineEdit *>())
            v.emplace_back(e, e->text());
        for (QComboBox *c : d->findChildren<QComboBox *>())
            v.emplace_back(c, QString::number(c->currentIndex()));
    }
    void RendreChamps(QDialog *d)
    {
        for (auto &[w, texte] : Champs[d]) {
            if (auto *e = qobject_cast<QLineEdit *>(w.data()))
                e->setText(texte);
            else if (auto *c = qobject_cast<QComboBox *>(w.data()))
                c->setCurrentIndex(texte.toInt());
        }
    }

    // Changes one field of a dialog as a user would; false when the dialog is gone.
    bool Toucher(QDialog *d)
    {
        QPointer<QDialog> garde(d);
        std::vector<QWidget *> champs;
        for (QWidget *c : d->findChildren<QWidget *>()) {
            if (!c->isVisible() || !c->isEnabled())
                continue;
            const QString nom = c->objectName();
            // Help windows and file choosers leave the dialog; the OK row is answered last.
            if (nom == "BT_Aide" || nom == "BT_Parcourir" || nom == "BT_Music_File" ||
                nom == "BT_PLOnline" || nom == "BT_OK" || nom == "BT_Annuler")
                continue;
            if (auto *b = qobject_cast<QAbstractButton *>(c)) {
                if (qobject_cast<QDialogButtonBox *>(b->parentWidget()))
                    continue;
                champs.push_back(c);
            } else if (qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) ||
                       qobject_cast<QAbstractSpinBox *>(c)) {
                if (!qobject_cast<QAbstractSpinBox *>(c->parentWidget()) &&
                    !qobject_cast<QComboBox *>(c->parentWidget()))
                    champs.push_back(c);
            }
        }
        if (champs.empty())
            return true;
        QWidget *c = Un(champs);
        const std::string nom = c->objectName().toStdString() + " (" +
                                c->metaObject()->className() + ")";
        if (auto *s = qobject_cast<QSpinBox *>(c)) {
            const int v = Chance(80) ? s->minimum() + De(std::max(1, s->maximum() - s->minimum() + 1))
                                     : De(2000) - 1000;
            Noter("  field " + nom + " = " + std::to_string(v));
            s->setValue(v);
        } else if (auto *e = qobject_cast<QLineEdit *>(c)) {
            static const char *const textes[] = {"", "0", "1", "7", "12", "24", "99", "120",
                                                 "999", "-3", "abc", "3.5", "65536", "Intro"};
            const char *t = textes[De(static_cast<int>(std::size(textes)))];
            Noter("  field " + nom + " = \"" + t + "\"");
            e->setText(t);
        } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
            if (cb->count() > 0) {
                const int k = De(cb->count());
                Noter("  list " + nom + " = " + std::to_string(k));
                cb->setCurrentIndex(k);
            }
        } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
            Noter("  button " + nom);
            b->click();
        }
        return !garde.isNull() && garde->isVisible();
    }

    // ------------------------------------------------------------ steps

    void Touche(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget *cible = f->ChampClavier();
        if (!cible->hasFocus())
            cible->setFocus();
        QTest::keyClick(cible, static_cast<Qt::Key>(k), m);
    }

    static const std::vector<std::pair<int, const char *>> &Mouvements()
    {
        static const std::vector<std::pair<int, const char *>> t = {
            {Qt::Key_Left, "Left"},   {Qt::Key_Right, "Right"},       {Qt::Key_Up, "Up"},
            {Qt::Key_Down, "Down"},   {Qt::Key_Home, "Home"},         {Qt::Key_End, "End"},
            {Qt::Key_PageUp, "PgUp"}, {Qt::Key_PageDown, "PgDown"}};
        return t;
    }
    static const std::vector<std::pair<int, const char *>> &Autres()
    {
        static const std::vector<std::pair<int, const char *>> t = {
            {Qt::Key_Insert, "Insert"},   {Qt::Key_Delete, "Delete"},
            {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Space, "Space"},
            {Qt::Key_Escape, "Escape"},   {Qt::Key_Return, "Return"},
            {Qt::Key_Tab, "Tab"},         {Qt::Key_Plus, "+"},
            {Qt::Key_Minus, "-"},         {Qt::Key_Asterisk, "*"},
            {Qt::Key_Slash, "/"},         {Qt::Key_Period, "."}};
        return t;
    }

    std::vector<std::string> CommandesActives()
    {
        std::vector<std::string> r;
        for (const rCommande &c : TableCommandes()) {
            const std::string n = c.Nom;
            // Quit closes the window under the test; help opens the desktop's viewer.
            if (n == "Fichier_Quitter" || n.rfind("Aide_", 0) == 0 || n == "Fichier_Parcourir")
                continue;
            if (QAction *a = f->Action(n); a && a->isEnabled())
                r.push_back(n);
        }
        return r;
    }

    // 100 ms of music: what the two timers of playback do when they fire (the engine reads
    // the beats it plays), with the clock moved on.
    void PomperLecture()
    {
        TLecture *l = TLecture::Instance();
        if (!l)
            return;
        cMidi &m = l->Moteur();
        if (l->MIDITimer.isActive())
            m.EnvoyerJusqua();
        m.Bibliotheque().AvancerJusqua(Horloge.Ns + 100'000'000);
        QApplication::processEvents(); // the layer's notifications
        if (l->AffichageTimer.isActive()) {
            m.SuivreCurseur();
            ++Avances;
        }
    }

    void Cliquer(QWidget *zone, const char *quoi)
    {
        if (!zone || !zone->isVisible() || zone->width() < 2 || zone->height() < 2)
            return;
        // The deepest visible widget at a random point of the zone.
        const QPoint p(De(zone->width()), De(zone->height()));
        QWidget *w = zone->childAt(p);
        if (!w)
            w = zone;
        const QPoint local = w->mapFrom(zone, p);
        const int genre = De(10);
        Noter(std::string(quoi) + " " + (genre < 6 ? "click" : genre < 8 ? "right-click" : "double-click") +
              " " + w->metaObject()->className() + " " + w->objectName().toStdString() + " at " +
              std::to_string(local.x()) + "," + std::to_string(local.y()));
        if (genre < 6)
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, local);
        else if (genre < 8)
            QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, local);
        else
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, local);
    }

    void UnPas()
    {
        // While it plays, the music goes on between the user's actions.
        if (f->Document().EnLecture() && Chance(40)) {
            Noter("playback tick");
            PomperLecture();
            return;
        }
        const int genre = De(100);
        if (genre < 22) { // frets
            const int chiffres = 1 + De(2);
            std::string s;
            for (int k = 0; k < chiffres; ++k)
                s += static_cast<char>('0' + De(10));
            Noter("type " + s);
            for (char c : s)
                Touche(Qt::Key_0 + (c - '0'));
        } else if (genre < 38) {
            const auto &[k, nom] = Un(Mouvements());
            const int m = De(10);
            const Qt::KeyboardModifiers mod = m < 7   ? Qt::NoModifier
                                              : m < 9 ? Qt::ShiftModifier
                                                      : Qt::ControlModifier;
            Noter(std::string("key ") + (mod == Qt::ShiftModifier ? "Shift+" : mod == Qt::ControlModifier ? "Ctrl+" : "") + nom);
            Touche(k, mod);
        } else if (genre < 46) {
            const auto &[k, nom] = Un(Autres());
            const bool pave = Chance(50);
            Noter(std::string("key ") + (pave ? "keypad " : "") + nom);
            Touche(k, pave ? Qt::KeypadModifier : Qt::NoModifier);
        } else if (genre < 49) {
            const char c = static_cast<char>('a' + De(26));
            Noter(std::string("key ") + c);
            Touche(Qt::Key_A + (c - 'a'));
        } else if (genre < 68) {
            const auto actives = CommandesActives();
            if (actives.empty())
                return;
            const std::string &n = Un(actives);
            Noter("command " + n);
            f->Executer(n);
        } else if (genre < 73) {
            static const char *const jeu[] = {"Lecture_JouerDebut", "Lecture_JouerPosEC",
                                              "Lecture_JouerMesureEC", "Lecture_Stop",
                                              "Lecture_EnBoucle", "Lecture_AvanceRapide",
                                              "Lecture_RetourRapide"};
            const char *n = jeu[De(static_cast<int>(std::size(jeu)))];
            Noter(std::string("command ") + n);
            f->Executer(n);
        } else if (genre < 79) {
            const int n = 1 + De(6);
            const bool annuler = Chance(60);
            Noter(std::to_string(n) + (annuler ? " x undo" : " x redo"));
            for (int k = 0; k < n; ++k)
                Touche(Qt::Key_Z, annuler ? Qt::ControlModifier
                                          : Qt::ControlModifier | Qt::ShiftModifier);
        } else if (genre < 86) {
            const int n = 1 + De(4);
            Noter("playback ticks x" + std::to_string(n));
            for (int k = 0; k < n; ++k) {
                PomperLecture();
                QApplication::processEvents();
            }
        } else if (genre < 91) {
            Cliquer(f->Vue()->PaintBox(), "score");
        } else if (genre < 95) {
            Cliquer(f->PanneauBas(), "panel");
        } else if (genre < 97) {
            const int t = Chance(80) ? 30 + De(300) : De(1000) - 100;
            Noter("tempo box " + std::to_string(t));
            f->BoiteTempo()->setValue(t);
        } else if (genre < 98) {
            const int l = 300 + De(1400), h = 200 + De(900);
            Noter("resize " + std::to_string(l) + "x" + std::to_string(h));
            f->resize(l, h);
        } else {
            const int ms = De(40);
            Noter("wait " + std::to_string(ms) + " ms");
            QTest::qWait(ms);
        }
    }

    // Stray windows (help, the notation window, the drum window) closed now and then.
    void FermerFenetresLibres()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != f.get() && w->isVisible() && !w->isModal() && !qobject_cast<QMenu *>(w) &&
                w->isWindow() && w->windowType() != Qt::ToolTip)
                w->close();
    }

    ::testing::AssertionResult Verifier(bool allerRetour)
    {
        const cPartition &p = f->Partition();
        for (const cPartition *x : {&p, static_cast<const cPartition *>(&f->PressePapiers())}) {
            const auto v = ViolationsInvariants(*x);
            if (!v.empty())
                return ::testing::AssertionFailure()
                       << (x == &p ? "score" : "clipboard") << " invariant broken: " << v[0];
        }
        if (!allerRetour)
            return ::testing::AssertionSuccess();
        std::string a, b, cle;
        EcrireFichierMemoire(p, p.AccordsImpression, a);
        cPartition lue;
        cListeAccordsImpression liste;
        if (!LireFichierMemoire(reinterpret_cast<const uint8_t *>(a.data()), a.size(), lue, liste,
                                cle)) {
            // Kept for whoever mends it.
            const std::string garde = (fs::temp_directory_path() /
                                       ("plectorium-hasard-" + std::to_string(Journal.Graine) +
                                        "-" + std::to_string(Pas) + ".pl3")).string();
            std::ofstream(garde, std::ios::binary) << a;
            return ::testing::AssertionFailure()
                   << "the saved score does not read back: " << cle << " (kept as " << garde << ")";
        }
        EcrireFichierMemoire(lue, liste, b);
        if (a != b)
            return ::testing::AssertionFailure()
                   << "the score read back saves to other bytes (" << a.size() << " vs "
                   << b.size() << ")";
        return ::testing::AssertionSuccess();
    }

    // Steps between two save-and-read-back checks (PLEC_HASARD_ALLER_RETOUR=1 checks every
    // step, to find the one that spoils a score).
    const long AllerRetourTous = std::max(1L, Environnement("PLEC_HASARD_ALLER_RETOUR", 100));

    void Courir(long nbPas)
    {
        // A step that never ends (a dialog nobody can answer) is a fault too: after a minute
        // without progress the last steps are printed and the run stops.
        std::atomic<long> vu{0};
        std::atomic<bool> fini{false};
        std::thread garde([&] {
            long dernier = -1;
            int immobile = 0;
            while (!fini) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                const long v = vu.load();
                immobile = v == dernier ? immobile + 1 : 0;
                dernier = v;
                if (immobile >= 240) {
                    std::fprintf(stderr, "\nRandom user: step %ld has run for a minute\n", v + 1);
                    EcrireJournalCrash();
                    std::abort();
                }
            }
        });
        struct rFin {
            std::atomic<bool> &Fini;
            std::thread &Garde;
            ~rFin()
            {
                Fini = true;
                Garde.join();
            }
        } fin{fini, garde};
        for (Pas = 1; Pas <= nbPas; ++Pas) {
            vu = Pas;
            if (Pas % 100000 == 0)
                std::fprintf(stderr, "random user: step %ld\n", Pas);
            UnPas();
            QApplication::processEvents();
            Drainer();
            const auto ok = Verifier(Pas % AllerRetourTous == 0);
            ASSERT_TRUE(ok) << "seed " << Journal.Graine << ", step " << Pas
                            << "; the last steps:\n"
                            << Journal.Texte();
            if (Pas % 50 == 0)
                FermerFenetresLibres();
            if (Pas % 100 == 0)
                Sortie->Vider();
            if (!f->isVisible()) {
                Noter("window shown again");
                f->show();
            }
        }
    }
};

TEST_F(UtilisateurHasard, LongRunKeepsTheScoreWholeAndSavable)
{
    const long n = Environnement("PLEC_HASARD_PAS", 10000);
    Courir(n);
    std::fprintf(stderr, "random user: seed %ld, %ld steps, %d playback ticks\n", Journal.Graine,
                 n, Avances);
}

// A score that plays for a while, under way.
class LectureEnCours : public UtilisateurHasard {
protected:
    void Jouer()
    {
        f->Document().Remplacer(std::unique_ptr<cPartition>(PartitionQuatreTemps(4, 60)));
        f->ApresNouvellePartition();
        Fermeur.stop(); // these tests answer their own questions
        f->Executer("Lecture_JouerDebut");
        ASSERT_TRUE(f->Document().EnLecture());
        PomperLecture();
    }
};

TEST_F(LectureEnCours, ClosingTheWindowStopsPlaybackAndFreesEverythingInOrder)
{
    Jouer();
    f->Partition().MarquerModifie();
    tReponse r = Repondre(ResNon);
    EXPECT_TRUE(Fermer());
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_FALSE(f->Document().EnLecture()) << "closing stops playback";
    f.reset(); // the engine, the views and the document go in order
}

TEST_F(LectureEnCours, DestroyingThePlayingWindowFreesEverythingInOrder)
{
    Jouer();
    f.reset(); // as at the end of the program, without a close event
}

TEST_F(LectureEnCours, UndoAndRedoStopPlaybackBeforeTheEngineReadsAgain)
{
    Jouer();
    f->Executer("Lecture_Stop");
    // An edit to undo, then playback again.
    f->ChampClavier()->setFocus();
    Touche(Qt::Key_Right);
    Touche(Qt::Key_7);
    Touche(Qt::Key_Right);
    Touche(Qt::Key_Right);
    f->Executer("Lecture_JouerDebut");
    ASSERT_TRUE(f->Document().EnLecture());
    for (const Qt::KeyboardModifiers m :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        PomperLecture();
        Touche(Qt::Key_Z, m);
        EXPECT_FALSE(f->Document().EnLecture());
        PomperLecture(); // what the follow timer would do next
        EXPECT_TRUE(Verifier(true));
        f->Executer("Lecture_JouerDebut");
    }
}

} // namespace
