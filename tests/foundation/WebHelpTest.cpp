// Help addresses, the help window's presenter and the window itself, over a help folder of test
// pages on disk.
#include "foundation/HelpAddress.h"
#include "foundation/HelpTopics.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/WebHelpModel.h"
#include "foundation/forms/WebHelpForm.h"
#include "support/FormDriver.h"
#include "support/ScopedValue.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using qelttest::TFormDriver;

namespace {

// A help folder with a page of links and a page of the full help; the program's data folder is
// "/opt/halvorn/".
struct THelpFolder
{
    // The body runs after the members are initialised, so the temporary folder already exists when
    // the pages are written.
    THelpFolder()
    {
        // The order of the three links matters, as the window test reaches them by Tab: a
        // shortcut, a page of the full help, a page beside this one. Seen from the KAV folder,
        // "../../../" leads up to the help root. No page is written for the shortcut, since its
        // address only carries the number 12.
        qelttest::WriteWholeFile(Root() + "/EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Links.HTM",
                                 "<html><body><p>Links</p>"
                                 "<a href=\"../Shortcut_topics/12.htm\">zone 12</a> "
                                 "<a href=\"../../../EN_US_KAV_TOLC/Help_topics/About.htm\">about</a> "
                                 "<a href=\"Other.HTM\">other</a></body></html>");
        qelttest::WriteWholeFile(Root() + "/EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Other.HTM",
                                 "<html><body><p>Other page</p></body></html>");
        qelttest::WriteWholeFile(Root() + "/EN_US_KAV_TOLC/Help_topics/About.htm",
                                 "<html><body><p>About the help</p></body></html>");
        qelttest::WriteWholeFile(Root() + "/EN_US_KAV_TOLC/Help_topics/Zone_Editor.htm",
                                 "<html><body><p>The zone editor</p></body></html>");
        // The heading lets a test tell the index's own title from its links when the index is
        // shown inside another page.
        qelttest::WriteWholeFile(Root() + "/EN_US_KAV_TOLC/index.htm",
                                 "<html><head><title>Help</title></head><body><h1>Help</h1>"
                                 "<p><a href=\"Help_topics/About.htm\">About the help</a></p></body></html>");
    }
    QString Root() const { return Dir.path() + QStringLiteral("/help"); }
    // Builds an address as a program window would ask for it. Rest may use either slash, and an
    // empty Rest gives the bare base.
    QString Topic(const QString &Rest) const { return QStringLiteral("its:") + Files.EmbbedTopic() + Rest; }
    // The file URL expected for a page, with Path written relative to the help root and in the
    // spelling used on disk.
    QUrl Page(const QString &Path) const { return QUrl::fromLocalFile(Root() + QLatin1Char('/') + Path); }

    // Must stay the first member: Root() reads it while Address is being initialised. Being first
    // it is also destroyed last, and QTemporaryDir then removes the pages.
    QTemporaryDir Dir;
    qelttest::TScopedValue<QString> AppFolderSet{AppFolder, QStringLiteral("/opt/halvorn/")};
    TKAVFiles Files{QStringLiteral("/opt/halvorn/")};
    // Declared after Files and Dir because it is built from both.
    THelpAddress Address{Files, Root()};
};

} // namespace

TEST(HelpAddress, MapsTopicsToPagesOfTheHelpFolderOnly)
{
    TKAVFiles files(QStringLiteral("/opt/halvorn/"));
    qelttest::TScopedValue<QString> appFolder(AppFolder, QStringLiteral("/opt/halvorn/"));
    // The test writes nothing below this root, so the expected results depend on the addresses
    // alone and not on pages that exist.
    const QString root = QStringLiteral("/usr/share/qelt/help");
    const THelpAddress address(files, root);
    struct TCase
    {
        const char *Address;
        const char *Page; // below root; "" refused
    };
    // An archive name before "::" becomes a folder of the same name, both slashes are accepted, a
    // fragment is kept, and a bare archive means its index. Refused are paths that leave the root:
    // four steps up from Embedded_Topics end in /usr/share, three in /usr/share/qelt. Also refused
    // are names that merely begin like a permitted one, such as "helpers" or ".CHMX", other
    // folders, web addresses and relative paths.
    const TCase cases[] = {
        {"its:/opt/halvorn/EN_US_KAV_TOLC_EMBED.chm::/Embedded_Topics/KAV/Accounts.HTM",
         "/EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Accounts.HTM"},
        {"its:/opt/halvorn/EN_US_KAV_TOLC_EMBED.chm::\\Embedded_Topics\\KAV\\Accounts.HTM",
         "/EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Accounts.HTM"},
        {"its:/opt/halvorn/EN_US_KAV_TOLC_EMBED.chm::/Embedded_Topics/COMMON\\Project_City.HTM#top",
         "/EN_US_KAV_TOLC_EMBED/Embedded_Topics/COMMON/Project_City.HTM#top"},
        {"/opt/halvorn/EN_US_KAV_TOLC.CHM", "/EN_US_KAV_TOLC/index.htm"},
        {"/opt/halvorn/EN_US_KAV_TOLC.CHM::\\Help_topics\\About_the_User_Manager.htm",
         "/EN_US_KAV_TOLC/Help_topics/About_the_User_Manager.htm"},
        {"file:///usr/share/qelt/help/EN_US_KAV_TOLC/index.htm", "/EN_US_KAV_TOLC/index.htm"},
        {"/usr/share/qelt/help/EN_US_KAV_TOLC/x/../index.htm", "/EN_US_KAV_TOLC/index.htm"},
        {"its:/opt/halvorn/EN_US_KAV_TOLC_EMBED.chm::/Embedded_Topics/../../../../etc/passwd", ""},
        {"its:/opt/halvorn/EN_US_KAV_TOLC_EMBED.chm::\\Embedded_Topics\\..\\..\\..\\x.htm", ""},
        {"its:/elsewhere/EN_US_KAV_TOLC_EMBED.chm::/Embedded_Topics/KAV/Accounts.HTM", ""},
        {"/opt/halvorn/EN_US_KAV_TOLC.CHMX", ""},
        {"http://example.com/help.htm", ""},
        {"file:///etc/passwd", ""},
        {"/usr/share/qelt/helpers/x.htm", ""},
        {"KAV/Accounts.HTM", ""},
    };
    for (const TCase &c : cases) {
        const QUrl url = address.PageUrl(QString::fromLatin1(c.Address));
        // toLocalFile() leaves out the fragment, so it is put back to compare the whole address.
        const QString page =
            url.toLocalFile() + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString());
        // A refused address gives an empty URL, whose local file is the empty string expected
        // here.
        EXPECT_EQ(page, *c.Page ? root + QString::fromLatin1(c.Page) : QString()) << c.Address;
    }
    // The result has the archive form with backslashes, which PageUrl() maps back to a page, as
    // one of the cases above shows.
    EXPECT_EQ(address.FullHelpTopic(QStringLiteral("About.htm")),
              "/opt/halvorn/EN_US_KAV_TOLC.CHM::\\Help_topics\\About.htm");
}

TEST(WebHelpModel, ShowsATopicsPageOrTheNoHelpPage)
{
    THelpFolder help;
    TWebHelpModel model(help.Address);
    // Counts notifications, to show that a missing page is announced just like a found one: two
    // requests, two changes.
    int changes = 0;
    model.OnChange = [&] { ++changes; };
    model.ShowHelp(help.Topic(QStringLiteral("KAV\\Links.HTM")));
    EXPECT_EQ(model.Page(), help.Page(QStringLiteral("EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Links.HTM")));
    // The topic is kept as it was asked for, backslashes included, not as the page it was mapped
    // to.
    EXPECT_EQ(model.LastHelpTopic(), help.Topic(QStringLiteral("KAV\\Links.HTM")));
    model.ShowHelp(help.Topic(QStringLiteral("KAV\\Missing.HTM")));
    // An empty page address is the sign for showing the no-help page.
    EXPECT_TRUE(model.Page().isEmpty());
    EXPECT_EQ(changes, 2);
    // The base it gives the askers is the one its pages are found under.
    EXPECT_EQ(model.HelpTopicBase(), help.Topic(QString()));
    model.ShowHelp(model.HelpTopicBase() + QStringLiteral("KAV/Other.HTM"));
    EXPECT_EQ(model.Page(), help.Page(QStringLiteral("EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Other.HTM")));
    // A page is found whatever the letter case of the topic.
    model.ShowHelp(help.Topic(QStringLiteral("kav\\OTHER.htm")));
    // The address has the spelling of the file on disk and not that of the topic, so
    // "kav\OTHER.htm" still ends in KAV/Other.HTM.
    EXPECT_EQ(model.Page(), help.Page(QStringLiteral("EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Other.HTM")));
    // A Help button's context opens its page of the full help; an unknown one the index.
    model.ShowHelpContext(HelpContext::ZoneEditor);
    EXPECT_EQ(model.Page(), help.Page(QStringLiteral("EN_US_KAV_TOLC/Help_topics/Zone_Editor.htm")));
    model.ShowHelpContext(999);
    EXPECT_EQ(model.Page(), help.Page(QStringLiteral("EN_US_KAV_TOLC/index.htm")));
}

TEST(WebHelpModel, TheNoHelpPageIsASentenceAndTheIndexWithoutTheAddress)
{
    THelpFolder help;
    TWebHelpModel model(help.Address);
    const QString missing = help.Topic(QStringLiteral("KAV\\Missing_Topic.HTM"));
    model.ShowHelp(missing);
    // The rest of the test is about the page shown in place of a missing one, so it stops here if
    // a page was found.
    ASSERT_TRUE(model.Page().isEmpty());
    const QString page = model.NoHelpPage();
    EXPECT_TRUE(page.contains("There is no help page for this topic.")) << page.toStdString();
    // The link is taken over from the index unchanged and is still relative, which is why the base
    // address checked below matters.
    EXPECT_TRUE(page.contains("<a href=\"Help_topics/About.htm\">About the help</a>")) << page.toStdString();
    // Neither the topic asked for nor any part of the archive or folder names may reach the user,
    // in whatever letter case. The index's own heading is left out too, as the page has one
    // already.
    for (const char *hidden : {"Missing_Topic", "its:", "chm", "EN_US", "/opt/", "<h1>"})
        EXPECT_FALSE(page.contains(QLatin1String(hidden), Qt::CaseInsensitive)) << hidden;
    // The index's links resolve against the index page.
    EXPECT_EQ(model.BaseUrl(), help.Page(QStringLiteral("EN_US_KAV_TOLC/index.htm")));
    // Without an index the sentence stands alone.
    EXPECT_EQ(TWebHelpModel::NoHelpPageHtml(),
              "<html><head><title>No help page</title></head><body><h3>No help page</h3>"
              "<p>There is no help page for this topic.</p></body></html>");
}

TEST(WebHelpModel, FollowedLinks)
{
    THelpFolder help;
    TWebHelpModel model(help.Address);
    const QUrl links = help.Page(QStringLiteral("EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Links.HTM"));
    model.ShowHelp(help.Topic(QStringLiteral("KAV/Links.HTM")));
    std::vector<int> goTo;
    QStringList fullHelp;
    // Records the topics handed on for the full help, which the model passes to a handler and does
    // not show itself.
    model.OnShowFullHelp = [&](const QString &topic) { fullHelp << topic; };

    // One followed link: its address, whether a handler for shortcuts is set, and the numbers that
    // handler must receive.
    struct TCase
    {
        const char *Address;
        bool WithGoTo;
        std::vector<int> GoTo;
    };
    // The number is what follows "Shortcut_topics" and a slash of either kind, with or without an
    // extension: "12.htm" gives 12 and "7" gives 7. A name that is no number gives 0, and the
    // handler is still called. Without a handler the link does nothing.
    const TCase cases[] = {
        {"file:///x/Embedded_Topics/Shortcut_topics/12.htm", true, {12}},
        {"file:///x/Embedded_Topics/Shortcut_topics\\x.htm", true, {0}},
        {"Shortcut_topics/7", true, {7}},
        {"file:///x/Embedded_Topics/Shortcut_topics/12.htm", false, {}},
    };
    for (const TCase &c : cases) {
        // The handler appends, so the list is emptied to keep one case's number out of the next.
        goTo.clear();
        model.OnGoTo = c.WithGoTo ? std::function<void(int)>([&](int n) { goTo.push_back(n); }) : nullptr;
        model.FollowLink(QString::fromLatin1(c.Address));
        EXPECT_EQ(goTo, c.GoTo) << c.Address;
        EXPECT_EQ(model.Page(), links) << c.Address; // the pane stays
    }
    // None of the shortcuts may have been taken for a page of the full help.
    EXPECT_TRUE(fullHelp.isEmpty());

    // The link arrives as a file address but is passed on in the archive form of a topic, and the
    // pane keeps its page.
    model.FollowLink(help.Page(QStringLiteral("EN_US_KAV_TOLC/Help_topics/About.htm")).toString());
    EXPECT_EQ(fullHelp, QStringList{help.Address.FullHelpTopic(QStringLiteral("About.htm"))});
    EXPECT_EQ(model.Page(), links);

    // A page of the embedded help, in contrast, replaces the one in the pane.
    model.FollowLink(help.Page(QStringLiteral("EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Other.HTM")).toString());
    EXPECT_EQ(model.Page(), help.Page(QStringLiteral("EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Other.HTM")));
    // An address outside the help folder is not opened; the pane falls back to the no-help page.
    model.FollowLink(QStringLiteral("https://example.com/"));
    EXPECT_TRUE(model.Page().isEmpty());
    // Returns to Links.HTM, the topic last requested through ShowHelp(). Links followed since
    // then, to Other.HTM and to the web address, did not count as topics.
    model.ShowLastHelpTopic();
    EXPECT_EQ(model.Page(), links);
}

TEST(WebHelpModel, DockingPollCountsMoves)
{
    THelpFolder help;
    TWebHelpModel model(help.Address);
    // Far more moves than either tolerance, so a count kept without a handler would show up in
    // SkipFactor().
    for (int i = 0; i < 200; ++i)
        model.CountMove(); // without a handler nothing is counted
    EXPECT_EQ(model.SkipFactor(), 0);

    std::vector<int> polledAt;
    int moves = 0;
    // Captures the loop counter by reference, so each poll records the number of the move that
    // caused it.
    model.OnDock = [&](bool &docked) {
        polledAt.push_back(moves);
        docked = false; // the handler may change it
    };
    EXPECT_TRUE(model.Docked());
    EXPECT_EQ(model.Tolerance(), 15);
    // A poll comes when the count goes past the tolerance, and the count then starts again. With a
    // tolerance of 15 that is at moves 16 and 32.
    for (moves = 1; moves <= 32; ++moves)
        model.CountMove();
    EXPECT_EQ(polledAt, (std::vector<int>{16, 32}));
    EXPECT_FALSE(model.Docked());
    // The handler's answer changes the docked state but not the tolerance, which is why the second
    // poll above came after 16 more moves and not after 101.
    EXPECT_EQ(model.Tolerance(), 15);

    // SetDocked() does adjust the tolerance: undocked, it takes 101 moves to bring about one poll.
    model.SetDocked(false);
    EXPECT_EQ(model.Tolerance(), 100);
    polledAt.clear();
    for (moves = 1; moves <= 101; ++moves)
        model.CountMove();
    EXPECT_EQ(polledAt, std::vector<int>{101});
    // The last move caused the poll, so the count is back at zero.
    EXPECT_EQ(model.SkipFactor(), 0);
}

TEST(WebHelpForm, ShowsPagesAndFollowsLinksByKeys)
{
    THelpFolder help;
    TFormWebHelp window(help.Address);
    TFormDriver form(window);
    EXPECT_EQ(window.windowTitle(), "Help");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    auto &browser = form.Find<QTextBrowser>("wbHelp");
    // With openLinks off, QTextBrowser reports an activated link without loading it. Otherwise it
    // would leave the page by itself, even for a shortcut that must keep the pane as it is.
    EXPECT_FALSE(browser.openLinks());
    std::vector<int> goTo;
    window.Model().OnGoTo = [&](int n) { goTo.push_back(n); };

    IHelpViewer &viewer = window.Viewer(); // what a presenter that shows help is given
    viewer.ShowHelp(help.Topic(QStringLiteral("KAV\\Links.HTM")));
    const QUrl links = help.Page(QStringLiteral("EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Links.HTM"));
    EXPECT_EQ(browser.source(), links);
    EXPECT_TRUE(form.Text("wbHelp").startsWith("Links"));

    // The first link by Tab and Return: a shortcut, the pane stays.
    form.Enter("wbHelp");
    // Tab selects the next link after the current one. The steps below rely on the pane not being
    // reloaded in between, because a newly loaded page starts again without a selected link.
    form.Key("wbHelp", Qt::Key_Tab);
    form.Key("wbHelp", Qt::Key_Return);
    EXPECT_EQ(goTo, std::vector<int>{12});
    EXPECT_EQ(browser.source(), links);
    // The second: the full help opens in a window of its own.
    form.Key("wbHelp", Qt::Key_Tab);
    form.Key("wbHelp", Qt::Key_Return);
    // Fatal if null, since the lines below dereference the pointer.
    ASSERT_NE(window.FullHelpWindow(), nullptr);
    EXPECT_TRUE(window.FullHelpWindow()->isVisible());
    // The full help's window has a browser of the same name, so a second driver can read it in the
    // same way.
    EXPECT_TRUE(TFormDriver(*window.FullHelpWindow()).Text("wbHelp").startsWith("About the help"));
    EXPECT_EQ(browser.source(), links);
    // The third: another page, in the pane.
    form.Key("wbHelp", Qt::Key_Tab);
    form.Key("wbHelp", Qt::Key_Return);
    EXPECT_TRUE(form.Text("wbHelp").startsWith("Other page"));

    // Five steps up lead out of the help folder, so the address is refused and the sentence
    // appears without any trace of the path.
    window.ShowHelp(help.Topic(QStringLiteral("..\\..\\..\\..\\..\\etc\\passwd")));
    EXPECT_TRUE(form.Text("wbHelp").contains("There is no help page for this topic."));
    EXPECT_FALSE(form.Text("wbHelp").contains("passwd"));
    // The index below the sentence: its link opens the full help's page.
    form.Enter("wbHelp");
    form.Key("wbHelp", Qt::Key_Tab);
    form.Key("wbHelp", Qt::Key_Return);
    EXPECT_TRUE(TFormDriver(*window.FullHelpWindow()).Text("wbHelp").startsWith("About the help"));
    // The full help is a window of its own, so it is closed here explicitly.
    window.FullHelpWindow()->close();
}

TEST(WebHelpForm, ShowingTheWindowShowsTheLastTopicAgainAndMovesFeedTheDockingPoll)
{
    THelpFolder help;
    {
        // No topic yet: shown, the window has the page without a topic, with the index below.
        TFormWebHelp fresh(help.Address);
        // Showing the window asks for the last topic again, and here there is none yet.
        fresh.show();
        EXPECT_TRUE(TFormDriver(fresh).Text("wbHelp").contains("There is no help page for this topic."));
    }
    TFormWebHelp window(help.Address);
    window.ShowHelp(help.Topic(QStringLiteral("KAV\\Links.HTM")));
    // Moves the pane away from the requested topic, so that the check after show() can tell a
    // return to Links.HTM from a page that merely stayed.
    window.Model().FollowLink(
        help.Page(QStringLiteral("EN_US_KAV_TOLC_EMBED/Embedded_Topics/KAV/Other.HTM")).toString());
    window.show();
    EXPECT_TRUE(TFormDriver(window).Text("wbHelp").startsWith("Links"));

    int polls = 0;
    // Set only after show(), because moves are not counted without a handler; those that come with
    // showing the window cannot disturb the count.
    window.Model().OnDock = [&](bool &) { ++polls; };
    // Each step goes to a new position, x from 11 to 26, as Qt sends no move event for a place the
    // window already has. Sixteen moves are one more than the docked tolerance of 15, which gives
    // exactly one poll.
    for (int i = 1; i <= 16; ++i)
        window.move(10 + i, 10);
    EXPECT_EQ(polls, 1);
}
