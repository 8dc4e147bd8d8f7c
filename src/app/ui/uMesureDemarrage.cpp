/*
 * With PLECTORIUM_MESURE_DEMARRAGE set, MesurerDemarrage forces the window's native handle and
 * puts a one-shot filter on it. The filter takes the wall-clock time at the first expose of an
 * exposed window. A zero-delay timer then prints that time, the time once the expose has been
 * handled, and the resident memory read from /proc, and ends the event loop.
 */
#include "app/ui/uMesureDemarrage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {
long RssKio()
{
    // Returns 0 when the file cannot be opened or has no VmRSS line; std::stol skips the blanks
    // after the label and stops at " kB".
    std::ifstream f("/proc/self/status");
    std::string ligne;
    while (std::getline(f, ligne))
        if (ligne.rfind("VmRSS:", 0) == 0)
            return std::stol(ligne.substr(6));
    return 0;
}

long long MaintenantNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class cSonde : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWindow *>(o);
        if (e->type() == QEvent::Expose && w && w->isExposed() && !Fait) {
            Fait = true;
            const long long expose = MaintenantNs();
            // Runs once the expose has been handled: the first paint is then on screen.
            QTimer::singleShot(0, [expose] {
                std::printf("%lld %lld %ld\n", expose, MaintenantNs(), RssKio());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        // The expose always goes on to the window; the filter only watches.
        return false;
    }

private:
    bool Fait = false;
};
} // namespace

void MesurerDemarrage(QWidget *fenetre)
{
    if (qEnvironmentVariableIsEmpty("PLECTORIUM_MESURE_DEMARRAGE"))
        return;
    fenetre->winId(); // makes the native window, so its expose can be watched
    // The filter is a child of the widget, so it is deleted with it.
    fenetre->windowHandle()->installEventFilter(new cSonde(fenetre));
}
