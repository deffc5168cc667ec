#pragma once
// The screenshot gallery: every window of the program registers here, with a factory that builds it
// over the gallery fixture (support/GalleryFixture.h). `make screenshots` shows each one under a
// virtual X server and writes build/screenshots/NAME.png and an index.html; the CTest entry
// gallery_check builds and grabs every one offscreen, so no registration can rot.
//
//   QELT_GALLERY_WINDOW("progress_bar", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
//       auto &model = f.Keep(std::make_unique<TProgressModel>("Initializing Diagnostics...", true, nullptr));
//       return std::make_unique<TFormProgress>(model);
//   });
//
// A name is the file name of its picture: lower case, digits and "_".
#include "support/GalleryFixture.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using TGalleryFactory = std::function<std::unique_ptr<QWidget>(qelttest::TGalleryFixture &Fixture)>;

struct TGalleryEntry
{
    QString Name;
    TGalleryFactory Factory;
};

// Every registered window, in registration order.
std::vector<TGalleryEntry> &GalleryEntries();

// The state a window's picture shows, reached before the window is made: runs the event loop until
// aReached holds (with a guard far above any machine's time). False, with aState named as not
// reached, when it never does: the entry then gives no window and the gallery fails, rather than show
// another state.
bool GalleryReached(const std::function<bool()> &aReached, const char *aState);

struct TGalleryRegistrar
{
    TGalleryRegistrar(const char *Name, TGalleryFactory Factory)
    {
        GalleryEntries().push_back({QString::fromLatin1(Name), std::move(Factory)});
    }
};

#define QELT_GALLERY_CONCAT2(a, b) a##b
#define QELT_GALLERY_CONCAT(a, b) QELT_GALLERY_CONCAT2(a, b)
#define QELT_GALLERY_WINDOW(NAME, FACTORY) \
    static const TGalleryRegistrar QELT_GALLERY_CONCAT(gGalleryWindow, __LINE__)(NAME, FACTORY)
