// qelt_gallery: builds every registered window over the gallery fixture and shows it.
//   qelt_gallery --out DIR     one NAME.png per window and DIR/index.html (run under a real or
//                              virtual X server: `make screenshots`)
//   qelt_gallery --check       every window builds, shows and grabs a non-empty picture (offscreen)
//   qelt_gallery --fit         as --check, and every text of every window fits where it is shown and
//                              every window fits a 1,280 x 1,024 screen (FitCheck.h)
//   --only TEXT                only the windows whose name contains TEXT
// Exit status 1 when any window fails.
#include "gallery/FitCheck.h"
#include "gallery/Gallery.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

#include <cstdio>

std::vector<TGalleryEntry> &GalleryEntries()
{
    static std::vector<TGalleryEntry> entries;
    return entries;
}

bool GalleryReached(const std::function<bool()> &aReached, const char *aState)
{
    if (WaitFor(aReached))
        return true;
    std::fprintf(stderr, "not reached: %s\n", aState);
    return false;
}

namespace {

struct TShot
{
    QString Name, Title;
    QSize Size;
};

// Shows the window, waits until the window system has exposed it and its layouts have settled, and
// grabs it. A null image when it never showed. A shaped window is grabbed as the screen shows it: what
// lies outside its mask is not the window and stays see-through in the picture.
QImage Grab(QWidget &Window)
{
    Window.show();
    if (!QTest::qWaitForWindowExposed(&Window, kGuardMs))
        return {};
    QCoreApplication::processEvents();
    QImage picture = Window.grab().toImage();
    if (!Window.mask().isEmpty()) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setClipRegion(QRegion(picture.rect()) - Window.mask());
        painter.fillRect(picture.rect(), Qt::transparent);
    }
    return picture;
}

bool WriteIndex(const QString &Folder, const std::vector<TShot> &Shots)
{
    QFile file(Folder + QStringLiteral("/index.html"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>QELT window gallery</title>\n"
           "<style>body{font-family:sans-serif} figure{display:inline-block;vertical-align:top;margin:12px;"
           "padding:8px;border:1px solid #ccc} img{border:1px dashed #999}</style></head><body>\n"
           "<h1>QELT window gallery</h1>\n";
    for (const TShot &shot : Shots)
        out << "<figure><img src=\"" << shot.Name << ".png\" alt=\"" << shot.Name.toHtmlEscaped()
            << "\"><figcaption><b>" << shot.Name.toHtmlEscaped() << "</b> &mdash; &ldquo;"
            << shot.Title.toHtmlEscaped() << "&rdquo; " << shot.Size.width() << " &times; " << shot.Size.height()
            << "</figcaption></figure>\n";
    out << "</body></html>\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("NRV"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvorn"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Build and grab every window only."));
    const QCommandLineOption fit(QStringLiteral("fit"),
                                 QStringLiteral("Build every window and check that its texts and it fit."));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder of the pictures."),
                                 QStringLiteral("folder"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Only names containing this."),
                                  QStringLiteral("text"));
    parser.addOptions({check, fit, out, only});
    parser.process(app);
    if (!parser.isSet(check) && !parser.isSet(fit) && !parser.isSet(out)) {
        std::fprintf(stderr, "qelt_gallery: give --check, --fit or --out FOLDER\n");
        return 2;
    }
    const QString folder = parser.value(out);
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        std::fprintf(stderr, "qelt_gallery: cannot make %s\n", qPrintable(folder));
        return 1;
    }

    qelttest::TGalleryFixture fixture;
    if (!fixture.IsValid()) {
        std::fprintf(stderr, "qelt_gallery: the fixture data folder could not be copied\n");
        return 1;
    }
    int failed = 0;
    std::vector<TShot> shots;
    for (const TGalleryEntry &entry : GalleryEntries()) {
        if (parser.isSet(only) && !entry.Name.contains(parser.value(only)))
            continue;
        std::unique_ptr<QWidget> window = entry.Factory(fixture);
        const QImage picture = window ? Grab(*window) : QImage();
        if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
            std::fprintf(stderr, "FAILED %s: no picture\n", qPrintable(entry.Name));
            ++failed;
            continue;
        }
        if (!folder.isEmpty() && !picture.save(folder + QLatin1Char('/') + entry.Name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "FAILED %s: cannot write its picture\n", qPrintable(entry.Name));
            ++failed;
            continue;
        }
        if (parser.isSet(fit)) {
            const QStringList problems = FitProblems(*window);
            for (const QString &problem : problems)
                std::fprintf(stderr, "FIT %s: %s\n", qPrintable(entry.Name), qPrintable(problem));
            if (!problems.isEmpty())
                ++failed;
        }
        shots.push_back({entry.Name, window->windowTitle(), window->size()});
        std::printf("%-24s %4d x %-4d %s\n", qPrintable(entry.Name), window->width(), window->height(),
                    qPrintable(window->windowTitle()));
    }
    if (!folder.isEmpty() && !WriteIndex(folder, shots)) {
        std::fprintf(stderr, "FAILED: cannot write %s/index.html\n", qPrintable(folder));
        ++failed;
    }
    if (shots.empty() && failed == 0) {
        std::fprintf(stderr, "qelt_gallery: no window matched\n");
        return 1;
    }
    std::printf("%zu window(s), %d failed\n", shots.size(), failed);
    return failed == 0 ? 0 : 1;
}
