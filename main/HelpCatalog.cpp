/*
 * Collects the help pages the program can ask for by building real property objects and asking
 * each one for its page names. The constructor sets up a temporary project folder, then makes
 * device catalogues, panels, project objects and the remaining registered classes, and passes each
 * to Walk, which records one topic per property. Topics point at the walked objects, so TWorld
 * keeps those alive as long as the catalogue. Failures are gathered as text in fError, and
 * EmbeddedPages finally merges the topics' pages with the event and window pages.
 */
#include "main/HelpCatalog.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "editors/EventNotificationModel.h"
#include "foundation/Crypto.h"
#include "foundation/HelpTopics.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanelModels.h"
#include "panels/PLMPanel.h"
#include "panels/PanelReports.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropertyComPort.h"
#include "property_model/PropertyHistory.h"
#include "property_model/PropertyKAVNotification.h"
#include "property_model/PropertyKAVParts.h"
#include "property_model/PropertyProject.h"
#include "property_model/StatusComponent.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Messages of the objects while they are made: kept, never shown.
class TKeptPrompt final : public TUserPrompt
{
public:
    void Inform(const QString &aText) override { Messages << aText; }
    void Warn(const QString &aText) override { Messages << aText; }
    void Error(const QString &aText) override { Messages << aText; }
    // Answers No to every question, so building the objects never waits for a user.
    TPromptAnswer Ask(const QString &aText, bool) override
    {
        Messages << aText;
        return TPromptAnswer::paNo;
    }
    QStringList Messages;
};

class TNoReports final : public TReportHost
{
public:
    bool ShowReport(const TReportRequest &) override { return false; }
};

// The edition each addressable model is sold under.
struct TKAVModel
{
    TPanelType Model;
    TChannel Edition;
};
constexpr TKAVModel kKAVModels[] = {
    {QYXD, KAV_QYX}, {QYXE, KAV_QYX}, {QYXF, KAV_QYX}, {WXLA, KAV_NRV}, {WXLB, KAV_NRV}, {WXLC, KAV_NRV},
    {PVNA, KAV_DRL}, {PVNB, KAV_DRL}, {PVNC, KAV_DRL}, {ZFRA, KAV_WRT}, {ZFRB, KAV_WRT},
};
constexpr TChannel kKAVEditions[] = {KAV_QYX, KAV_NRV, KAV_DRL, KAV_WRT};

// The program names of an edition's catalogue.
QString EditionName(TChannel aEdition)
{
    switch (aEdition) {
    case KAV_QYX: return QStringLiteral("QYX-TOLC");
    case KAV_NRV: return QStringLiteral("WXL-TOLC");
    case KAV_DRL: return QStringLiteral("PVN-TOLC");
    case KAV_WRT: return QStringLiteral("ZFR-TOLC and QNT-TOLC");
    default: return EnumName(aEdition);
    }
}
constexpr TPanelType kConvModels[] = {KROA, KROB, KROC, PLMA, PLMB, PLMC};

// One fixed time serves as the clock for the panels, their documents and the reference tables, so
// these do not depend on the day of the run.
const QDateTime kMade(QDate(2024, 1, 1), QTime(12, 0));

} // namespace

// Owns everything the walk touches. Dir is declared first because Files and ProjectFolder are
// initialised from its path, and because members are destroyed in reverse order the folder is
// removed last.
struct THelpCatalog::TWorld
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    QString ProjectFolder = Dir.path() + QStringLiteral("/Projects/Help/01_00_00/");
    TKeptPrompt Prompt;
    TStatus Status;
    TNoReports Reports;
    std::unique_ptr<TRegIniObj> Settings;
    std::vector<std::unique_ptr<TDefaultDevices>> Catalogues;
    std::vector<std::unique_ptr<TPanelBase>> Panels;
    std::vector<std::unique_ptr<TPropBase>> Objects;
    std::unique_ptr<TPropProject> Project;
    // Set only once InitCrypto has been called, so a constructor that gave up earlier does not
    // free what was never set up.
    bool Crypto = false;

    ~TWorld()
    {
        // The objects first: they reach into the panels, the panels into the catalogues.
        Objects.clear();
        Panels.clear();
        Project.reset();
        Catalogues.clear();
        if (Crypto)
            FreeCrypto();
    }

    TPanelDeps Deps(TChannel aEdition, TDefaultDevices *aCatalogue)
    {
        TPanelDeps deps{
            Files, Prompt, Status, Reports, [] { return QStringLiteral("Help"); }, [] { return kMade; }};
        deps.Channel = aEdition;
        deps.Catalogue = aCatalogue;
        return deps;
    }

    // A new panel of aModel, opened and initialised as the program opens one; null with the reason.
    std::unique_ptr<TPanelBase> NewPanel(TPanelType aModel, TChannel aEdition, TDefaultDevices *aCatalogue,
                                         QString &aError)
    {
        // The model's enum name doubles as the panel's name, its file name and the prefix of its
        // error messages.
        const QString name = EnumName(aModel);
        const QString path = Files.GetPanelFileName(name);
        const TPanelDeps deps = Deps(aEdition, aCatalogue);
        QString text;
        std::unique_ptr<TPanelBase> panel;
        // The documents carry no codes: the pages need none.
        switch (aModel) {
        case KROA:
            text = BuildNewKROPanelXML(TKROModel::KROA, kMade, QString());
            panel = std::make_unique<TPanelKROA>(deps);
            break;
        case KROB:
            text = BuildNewKROPanelXML(TKROModel::KROB, kMade, QString());
            panel = std::make_unique<TPanelKROB>(deps);
            break;
        case KROC:
            text = BuildNewKROPanelXML(TKROModel::KROC, kMade, QString());
            panel = std::make_unique<TPanelKROC>(deps);
            break;
        case PLMA:
            text = BuildNewPLMPanelXML(3, QStringLiteral("PLMA"), kMade, QString());
            panel = std::make_unique<TPanelPLMA>(deps);
            break;
        case PLMB:
            text = BuildNewPLMPanelXML(5, QStringLiteral("PLMB"), kMade, QString());
            panel = std::make_unique<TPanelPLMB>(deps);
            break;
        case PLMC:
            text = BuildNewPLMPanelXML(10, QStringLiteral("PLMC"), kMade, QString());
            panel = std::make_unique<TPanelPLMC>(deps);
            break;
        default:
            // The addressable models. Their extension file is written as well, before the panel
            // object is made; if that write fails, aError has been handed to SafeWriteFile for the
            // reason and no panel results.
            text = BuildNewKAVPanelXML(name, name, kMade, TKAVDefaultCodes{},
                                       [](const QString &) { return QString(); });
            if (!SafeWriteFile(Files.GetPanelExtensionFileName(name), GetNewKAVPanelExtensionXML().toUtf8(),
                               aError))
                return nullptr;
            panel = MakeKAVPanel(aModel, deps);
            break;
        }
        if (!panel) {
            aError = QStringLiteral("no panel object for ") + name;
            return nullptr;
        }
        // OpenPanel takes a path, not a text, so the document has to be on disk first.
        if (!SafeWriteFile(path, text.toUtf8(), aError))
            return nullptr;
        // A false result and an exception both become aError with a null return, so the caller has
        // one kind of failure to handle.
        try {
            if (!panel->OpenPanel(path)) {
                aError = name + QStringLiteral(": ") + panel->GetLastError();
                return nullptr;
            }
            panel->Initialize();
        } catch (const std::exception &e) {
            aError = name + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
            return nullptr;
        }
        return panel;
    }
};

// Brings page names to one form, so that prefix tests and the removal of duplicates compare like
// with like: "A\B.HTM" becomes "A/B.HTM".
QString THelpCatalog::Slashed(QString aPage)
{
    return aPage.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

THelpCatalog::THelpCatalog() : fWorld(std::make_unique<TWorld>())
{
    TWorld &w = *fWorld;
    // Adds a line to fError without stopping: "a" and then "b" leave "a", a line break and "b".
    // The caller decides whether to return.
    const auto fail = [this](const QString &aText) {
        if (!fError.isEmpty())
            fError += QLatin1Char('\n');
        fError += aText;
    };
    // A missing folder and, below, unwritten reference tables are the two failures that end the
    // construction early; later ones cost only the objects concerned.
    if (!w.Dir.isValid() || !QDir().mkpath(w.ProjectFolder)) {
        fail(QStringLiteral("cannot make the catalogue's folder"));
        return;
    }
    // The lambda holds its own copy of the folder's name and so does not depend on TWorld.
    w.Files.SetProjectFolderSource([folder = w.ProjectFolder] { return folder; });
    InitCrypto(w.Dir.path());
    w.Crypto = true;
    QString error;
    if (!WriteReferenceTables(w.Files, DateTimeToDosDateTime(kMade), error)) {
        fail(error);
        return;
    }

    // Each edition's device catalogue, under every marketplace and both sensor families; the panels
    // of the edition's models take the first.
    for (TChannel edition : kKAVEditions) {
        // Three marketplaces times two sensor families give up to six catalogues per edition. This
        // is a plain pointer to the first one completed; moving its unique_ptr into w.Catalogues
        // does not move the object, so the pointer stays good for the panels. It remains null if
        // none of the six is completed.
        TDefaultDevices *first = nullptr;
        for (TCountry market : {US, Canada, International})
            for (bool hlb : {false, true}) {
                try {
                    auto catalogue = std::make_unique<TDefaultDevices>(w.Files);
                    catalogue->SetChannel(edition);
                    catalogue->SetMarketPlace(market);
                    catalogue->Initialize(hlb);
                    QList<TDefaultDeviceEntry> devices, modules;
                    catalogue->GetAllDetectors(devices);
                    catalogue->GetAllModules(modules);
                    devices += modules;
                    const QString where = EditionName(edition);
                    // The list joins detectors and modules; entries without a device object have
                    // no properties to walk.
                    for (const TDefaultDeviceEntry &entry : devices)
                        if (entry.Device)
                            Walk(*entry.Device, where, edition);
                    if (!first)
                        first = catalogue.get();
                    // Kept for the life of the catalogue, because the topics just recorded point
                    // at its devices.
                    w.Catalogues.push_back(std::move(catalogue));
                } catch (const std::exception &e) {
                    fail(EnumName(edition) + QStringLiteral(" catalogue: ") + QString::fromLocal8Bit(e.what()));
                }
            }
        for (const TKAVModel &m : kKAVModels)
            if (m.Edition == edition) {
                // The panel is walked first and then moved into w.Panels; the move leaves its
                // objects where they are, so the topics stay valid.
                if (std::unique_ptr<TPanelBase> panel = w.NewPanel(m.Model, edition, first, error)) {
                    WalkTree(*panel, EnumName(m.Model), edition);
                    w.Panels.push_back(std::move(panel));
                } else {
                    fail(error);
                }
            }
    }
    for (TPanelType model : kConvModels) {
        // Conventional panels get no device catalogue and are recorded under ZMB, as are the
        // project objects and the classes made alone below.
        if (std::unique_ptr<TPanelBase> panel = w.NewPanel(model, ZMB, nullptr, error)) {
            WalkTree(*panel, EnumName(model), ZMB);
            w.Panels.push_back(std::move(panel));
        } else {
            fail(error);
        }
    }

    // The project tree's objects, and the objects made with what they read.
    w.Settings = std::make_unique<TRegIniObj>(KAV_NRV, w.Dir.path() + QStringLiteral("/Help.ini"));
    // One try covers all these objects: the first that throws leaves the later ones unmade, with a
    // single message.
    try {
        w.Project = std::make_unique<TPropProject>(w.Files, *w.Settings, w.Prompt);
        Walk(*w.Project, QString(), ZMB);
        // Region and site are built on the project, which is why TWorld's destructor clears
        // Objects before it resets Project.
        w.Objects.push_back(std::make_unique<TPropRegion>(*w.Project));
        Walk(*w.Objects.back(), QString(), ZMB);
        w.Objects.push_back(std::make_unique<TPropSite>(*w.Project));
        Walk(*w.Objects.back(), QString(), ZMB);
        w.Objects.push_back(std::make_unique<TPropHistory>(w.Files));
        Walk(*w.Objects.back(), QString(), ZMB);
        w.Objects.push_back(std::make_unique<TPropComPort>(w.Dir.path() + QStringLiteral("/ComPort.ini")));
        Walk(*w.Objects.back(), QString(), ZMB);
    } catch (const std::exception &e) {
        fail(QStringLiteral("project objects: ") + QString::fromLocal8Bit(e.what()));
    }
    // Every other class that can be made alone; a class whose descendants were walked is not (its
    // properties were, under the descendants' pages).
    QList<const TPropClassInfo *> reached;
    // Gathered before the second pass starts, so an object made in that pass does not count as
    // covering a later entry.
    for (const TPropClassEntry &entry : RegisteredPropClasses())
        if (fClasses.contains(entry.Info().ClassName()))
            reached << &entry.Info();
    for (const TPropClassEntry &entry : RegisteredPropClasses()) {
        const bool covered = std::any_of(reached.begin(), reached.end(), [&](const TPropClassInfo *aInfo) {
            return aInfo->InheritsFrom(entry.Info());
        });
        // An entry without a Create function cannot be made alone and is left out.
        if (!entry.Create || covered)
            continue;
        try {
            w.Objects.push_back(entry.Create());
            Walk(*w.Objects.back(), QString(), ZMB);
        } catch (const std::exception &e) {
            fail(entry.Info().ClassName() + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        }
    }
    // Sorted first because std::unique drops only neighbouring duplicates.
    std::sort(fEventPages.begin(), fEventPages.end());
    fEventPages.erase(std::unique(fEventPages.begin(), fEventPages.end()), fEventPages.end());
}

// Defaulted here, where TWorld is a complete type and can be destroyed.
THelpCatalog::~THelpCatalog() = default;

// findChildren searches the whole tree below the root but does not return the root itself.
void THelpCatalog::WalkTree(QObject &aRoot, const QString &aWhere, TChannel aEdition)
{
    for (TPropBase *object : aRoot.findChildren<TPropBase *>())
        Walk(*object, aWhere, aEdition);
}

// Records one topic for each property of the object and, for an owner of notifications, the event
// pages of its rows, which it then walks too.
void THelpCatalog::Walk(TPropBase &aObject, const QString &aWhere, TChannel aEdition)
{
    // An object can be reached twice, as a child in a panel's tree and as a row of its owner; the
    // second visit adds nothing. Identity is the address, which is unique only among objects that
    // are still alive.
    if (fWalked.contains(&aObject))
        return;
    fWalked.insert(&aObject);
    // The constructor's last pass reads this set to tell which registered classes have been dealt
    // with.
    fClasses.insert(aObject.ClassName());
    const QString group = Slashed(aObject.HelpFolder() + aObject.HelpPrefix());
    // The values first, as the inspector reads them before it shows a row's help: a page named
    // after a value (an event) follows the value the owner holds.
    for (const QString &name : aObject.AllPropNames()) {
        // The result is dropped: the call is made for its effect on the object, before the page
        // names are asked for below.
        try {
            aObject.GetPropValue(name);
        } catch (const std::exception &) {
            // A value its owner cannot give here: its page is named as the object stands.
        }
    }
    for (const QString &name : aObject.AllPropNames()) {
        THelpPropertyTopic topic;
        topic.Page = Slashed(aObject.HelpFileName(name));
        topic.Group = group;
        topic.Property = name;
        topic.Object = &aObject;
        topic.Where = aWhere;
        topic.Edition = aEdition;
        // A page named after the value: the group, the property's name and the value, either way round.
        QString rest = topic.Page;
        // With group "G/P_", property "Event Type" and page "G/P_Event_Type_Alarm.HTM", rest
        // becomes "Event_Type_Alarm" and bare "Event_Type", which leaves the value "Alarm".
        // "G/P_Alarm_Event_Type.HTM" gives "Alarm" too. A page outside the group or without the
        // extension keeps an empty value.
        if (rest.startsWith(group) && rest.endsWith(QLatin1String(".HTM"))) {
            // The 4 is the length of ".HTM".
            rest = rest.mid(group.size(), rest.size() - group.size() - 4);
            QString bare = name;
            bare.replace(QLatin1Char(' '), QLatin1Char('_'));
            // A name that begins with a space would otherwise keep an underscore in front: " Zone"
            // turns into "_Zone" and then "Zone".
            if (bare.startsWith(QLatin1Char('_')))
                bare.remove(0, 1);
            // Equal means an ordinary page, and Value stays empty. If the property's name is found
            // at neither end, the whole remainder is taken as the value.
            if (rest != bare) {
                if (rest.startsWith(bare + QLatin1Char('_')))
                    topic.Value = rest.mid(bare.size() + 1);
                else if (rest.endsWith(QLatin1Char('_') + bare))
                    topic.Value = rest.left(rest.size() - bare.size() - 1);
                else
                    topic.Value = rest;
            }
        }
        fTopics << topic;
    }
    // The event column of the notification grids: the rows' events, and the system events' under
    // their own prefix.
    if (auto *owner = dynamic_cast<TPropKAVNotifications *>(&aObject)) {
        // True for an owner that is also a TPropKAVEvent; each of its rows then gives two pages,
        // one without a prefix and one with the system event prefix.
        const bool systemEvent = dynamic_cast<TPropKAVEvent *>(&aObject) != nullptr;
        for (const auto &row : owner->Event_Notifications()) {
            fEventPages << Slashed(TEventNotificationModel::EventHelpFileName(*row, QString()));
            if (systemEvent)
                fEventPages << Slashed(
                    TEventNotificationModel::EventHelpFileName(*row,
                                                               QString::fromLatin1(HelpTopic::SystemEventPrefix)));
            // The rows have properties of their own; the check at the top of Walk keeps this
            // recursion from recording a row again.
            Walk(*row, aWhere, aEdition);
        }
    }
}

// Joins the three sources into one sorted list that names each page once, however many objects
// share it.
QStringList THelpCatalog::EmbeddedPages() const
{
    QStringList pages = fEventPages;
    for (const THelpPropertyTopic &topic : fTopics)
        pages << topic.Page;
    // Window topics come without an extension, unlike the pages gathered by Walk, so it is added
    // here.
    for (const char *topic : WindowHelpTopics())
        pages << Slashed(QString::fromLatin1(topic)) + QStringLiteral(".HTM");
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}
