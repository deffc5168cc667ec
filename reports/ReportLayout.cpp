// The layout pass: the band tree walked over the data sets, each printed band built as an image of
// positioned texts, lines and fills, and the images placed on pages.
#include "reports/ReportLayout.h"

#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "reports/ReportDataSets.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <set>

QString OnTranslate(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return TranslateText(text); // report data, marked where it is defined (QELT_TR_NOOP)
}

QString ContinuedText()
{
    return TranslateText(QStringLiteral(QELT_TR_NOOP("(continued)"))); // QELT_TR_NOOP: "(continued)"
}

namespace {

constexpr double kEpsilon = 0.01;

// A data band while it prints its rows (one pass of it): what a new page repeats of it.
struct TFrame
{
    const TReportBand *Band = nullptr;
    std::vector<const TReportBand *> Headers; // its headers printed for this pass
    bool HeaderPlaced = false;                // one of them is on a page
    int Row = 0;                              // the current row, 1 for the first
    bool RowPlaced = false;                   // the current row's band is on a page
};

struct TSection;

// What a printed band is to the data band it belongs to.
enum class TBandRole { brOther, brHeader, brRow };

// One printed band, laid out from its own top (y 0); x from the left margin.
struct TBandImage
{
    QString Name;
    bool Shaded = false;
    double Height = 0;
    std::vector<TPageFill> Fills;
    std::vector<TPageLine> Lines;
    std::vector<TPageText> Texts;
    std::shared_ptr<TFrame> Frame;
    TBandRole Role = TBandRole::brOther;
    int Row = 0;
    std::shared_ptr<TSection> Opens; // the section this print opened

    bool Empty() const { return Height <= kEpsilon && Fills.empty() && Lines.empty() && Texts.empty(); }
    // Only rules: a closing line, nothing to read.
    bool RulesOnly() const { return Texts.empty() && Fills.empty() && !Lines.empty(); }
    // The same band without its contents (the parts of a band cut between pages).
    TBandImage Part(double height) const
    {
        TBandImage part{Name, Shaded, height, {}, {}, {}, Frame, Role, Row, Opens};
        return part;
    }
};

// A section of rows worked out in code while it is open (ReportDefinition.h): its level, and what each
// page it goes on to repeats, built from the row that opened it.
struct TSection
{
    int Level = 0;
    std::vector<TBandImage> Continued;
    bool Placed = false; // the band that opened it is on a page
};

// A band's place in the data band it belongs to.
struct TBandPlace
{
    std::shared_ptr<TFrame> Frame;
    TBandRole Role = TBandRole::brOther;
    int Row = 0;
};

// Greedy word wrap of one line of text to width (a word longer than the width is cut by characters).
QStringList WrapLine(const QString &line, const TReportFont &font, double width)
{
    if (width <= 0 || font.TextWidth(line) <= width)
        return {line};
    QStringList out;
    QString current;
    const QStringList words = line.split(QLatin1Char(' '));
    for (int w = 0; w < words.size(); ++w) {
        QString word = words[w];
        const QString tried = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (font.TextWidth(tried) <= width) {
            current = tried;
            continue;
        }
        if (!current.isEmpty())
            out << current;
        current.clear();
        while (font.TextWidth(word) > width && word.size() > 1) {
            int n = word.size() - 1;
            while (n > 1 && font.TextWidth(word.left(n)) > width)
                --n;
            out << word.left(n);
            word = word.mid(n);
        }
        current = word;
    }
    out << current;
    return out;
}

class TLayout final : public TReportPrintContext
{
public:
    TLayout(TReportDefinition &aDef, TReportData &aData, const TReportLayoutOptions &aOptions)
        : fDef(aDef), fData(aData), fOptions(aOptions)
    {
        fShadeColor = aOptions.ShadeColor.isValid() ? aOptions.ShadeColor
                                                    : QGuiApplication::palette().color(QPalette::Button);
    }

    TReportPages Run()
    {
        if (fDef.BeforePrint)
            fDef.BeforePrint(fDef);
        fPages.Title = TranslateText(fDef.Title); // the report's own title (QELT_TR_NOOP)
        fPages.Orientation = fDef.Orientation;
        fPages.PageSize = fDef.PageSize();
        fPages.Margin = fDef.Margin;
        double footers = 0;
        for (const TReportBand &b : fDef.Bands) {
            if (b.Kind == TBandKind::bkPageFooter)
                footers += b.Height;
            if (b.Kind == TBandKind::bkSubDetail)
                fMasters.insert(b.Master);
        }
        fFooterTop = fPages.PageSize.height() - fDef.Margin - footers;
        fFooterRules = OpeningRules(fDef);
        if (fDef.StartReport == TStartReport::srRunStart)
            Start();

        NewPage();
        if (fDef.DataSet.isEmpty()) {
            RootRow();
        } else {
            TClientDataSet &rows = DataSet(fDef.DataSet);
            for (rows.First(); !rows.Eof(); rows.Next())
                RootRow();
        }
        for (const TReportBand &b : fDef.Bands)
            if (b.Kind == TBandKind::bkDetail)
                CloseGroups(b.Name);
        for (const TReportBand &b : fDef.Bands)
            if (b.Kind == TBandKind::bkSummary)
                PrintBand(b);
        Flush();
        FinishPage();
        return std::move(fPages);
    }

    // ---- TReportPrintContext ----
    TClientDataSet &DataSet(const QString &name) override { return fData.Get(name); }
    int PageNumber() const override { return int(fPages.Pages.size()); }
    const TReportBand &Band() const override { return *fBand; }
    QDateTime Now() const override { return fOptions.Now; }
    int ShadeCount() const override { return fShadeCount; }
    void ResetShading() override { fShadeCount = 0; }

private:
    void Start()
    {
        if (fOptions.OnStartReport)
            fOptions.OnStartReport();
    }

    // ---- The band tree ----

    void RootRow()
    {
        for (const TReportBand &b : fDef.Bands)
            if (b.Kind == TBandKind::bkDetail) {
                GroupBreaks(b);
                PrintBand(b);
                RunChildrenOf(b.Name);
            }
        RunChildrenOf(QString());
    }

    void RunChildrenOf(const QString &master)
    {
        for (const TReportBand &b : fDef.Bands)
            if (b.Kind == TBandKind::bkSubDetail && b.Master == master)
                RunDataBand(b);
    }

    void PrintAttached(TBandKind kind, const QString &master)
    {
        for (const TReportBand &b : fDef.Bands)
            if (b.Kind == kind && b.Master == master)
                PrintBand(b);
    }

    void RunDataBand(const TReportBand &band)
    {
        auto frame = std::make_shared<TFrame>();
        frame->Band = &band;
        fFrames.push_back(frame);
        for (const TReportBand &h : fDef.Bands)
            if (h.Kind == TBandKind::bkHeader && h.Master == band.Name
                && PrintBand(h, {frame, TBandRole::brHeader, 0}))
                frame->Headers.push_back(&h);
        const auto row = [&] {
            ++frame->Row;
            frame->RowPlaced = false;
            GroupBreaks(band);
            PrintBand(band, {frame, TBandRole::brRow, frame->Row});
            RunChildrenOf(band.Name);
        };
        if (band.DataSet.isEmpty()) {
            row();
        } else {
            TClientDataSet &rows = DataSet(band.DataSet);
            for (rows.First(); !rows.Eof(); rows.Next())
                row();
        }
        fFrames.pop_back(); // the rows are done: no page repeats this band's header from here on
        if (!band.DataSet.isEmpty())
            CloseGroups(band.Name);
        PrintAttached(TBandKind::bkFooter, band.Name);
    }

    // Before a row of band: the group headers whose key changed, after the footers of their groups.
    void GroupBreaks(const TReportBand &band)
    {
        for (const TReportBand &g : fDef.Bands) {
            if (g.Kind != TBandKind::bkGroupHeader || g.Master != band.Name)
                continue;
            fBand = &g;
            const QString key = g.GroupKey ? g.GroupKey(*this) : QString();
            const auto open = fGroupKeys.find(g.Name);
            if (open != fGroupKeys.end() && open->second == key)
                continue;
            if (open != fGroupKeys.end())
                PrintAttached(TBandKind::bkGroupFooter, g.Name);
            fGroupKeys[g.Name] = key;
            PrintBand(g);
        }
    }

    void CloseGroups(const QString &band)
    {
        for (const TReportBand &g : fDef.Bands)
            if (g.Kind == TBandKind::bkGroupHeader && g.Master == band && fGroupKeys.erase(g.Name))
                PrintAttached(TBandKind::bkGroupFooter, g.Name);
    }

    // A heading: it stays on the page of the band that follows it.
    bool IsHeading(const TReportBand &band) const
    {
        switch (band.Kind) {
        case TBandKind::bkHeader:
        case TBandKind::bkGroupHeader: return true;
        case TBandKind::bkDetail:
        case TBandKind::bkSubDetail: return band.KeepWithNext || fMasters.contains(band.Name);
        default: return band.KeepWithNext;
        }
    }

    bool PrintBand(const TReportBand &band, const TBandPlace &place = {})
    {
        fBand = &band;
        if (band.BeforePrint && !band.BeforePrint(*this))
            return false;
        if (fDef.StartReport == TStartReport::srBand && band.Name == fDef.StartBand && !fBandStarted) {
            fBandStarted = true;
            Start();
        }
        if (band.ForceNewPage && !fFixed) {
            Flush();
            if (!fFresh)
                NewPage();
        }
        if (band.EndsSection != 0 && !fFixed)
            EndSections(band.EndsSection);
        std::shared_ptr<TSection> opened;
        if (band.Section > 0 && !fFixed && (!band.OpensSection || band.OpensSection(*this)))
            opened = OpenSection(band);
        fBand = &band;
        TBandImage image = Build(band);
        if (fMarkContinued)
            MarkContinued(image);
        image.Frame = place.Frame;
        image.Role = place.Role;
        image.Row = place.Row;
        image.Opens = opened;
        if (fFixed) {
            Place(image);
            for (const TReportBand &child : fDef.Bands)
                if (child.Kind == TBandKind::bkChild && child.Master == band.Name)
                    PrintBand(child);
            return true;
        }
        // The band and its child bands go together; a heading waits for the band after it.
        const bool heading = IsHeading(band);
        ++fHold;
        Queue(std::move(image), heading);
        for (const TReportBand &child : fDef.Bands)
            if (child.Kind == TBandKind::bkChild && child.Master == band.Name)
                PrintBand(child);
        --fHold;
        if (heading && !fPending.empty())
            fPending.back().Keep = true;
        if (fHold == 0 && !fPending.empty() && !fPending.back().Keep)
            Flush();
        return true;
    }

    // ---- Sections of rows worked out in code ----

    std::shared_ptr<TSection> OpenSection(const TReportBand &band)
    {
        EndSections(band.Section);
        auto section = std::make_shared<TSection>();
        section->Level = band.Section;
        for (const TReportBand &continued : fDef.Bands)
            if (continued.Kind == TBandKind::bkContinued && continued.Master == band.Name) {
                fBand = &continued;
                section->Continued.push_back(Build(continued));
            }
        fSections.push_back(section);
        return section;
    }

    void EndSections(int level)
    {
        if (level == kInnermostSection) {
            if (!fSections.empty())
                fSections.pop_back();
            return;
        }
        while (!fSections.empty() && fSections.back()->Level >= level)
            fSections.pop_back();
    }

    // A header repeated where it has no continued band of its own: "(continued)" after its first line,
    // or on a line of its own above the band when that line leaves no room.
    void MarkContinued(TBandImage &image) const
    {
        const QString text = ContinuedText();
        const TPageText *first = nullptr;
        for (const TPageText &t : image.Texts)
            if (!first || t.Rect.top() < first->Rect.top() - kEpsilon
                || (std::abs(t.Rect.top() - first->Rect.top()) <= kEpsilon && t.Rect.left() < first->Rect.left()))
                first = &t;
        TReportFont font = first ? first->Font : TReportFont{};
        font.Bold = true;
        double right = 0;
        for (const TPageText &t : image.Texts)
            if (first && std::abs(t.Rect.top() - first->Rect.top()) <= kEpsilon)
                right = std::max(right, t.Rect.right());
        const double gap = 8;
        const double width = font.TextWidth(text);
        if (first && right + gap + width <= fDef.BodyWidth()) {
            image.Texts.push_back({QRectF(right + gap, first->Rect.top(), width, font.LineHeight()), text, font,
                                   first->Color, Qt::AlignLeft});
            return;
        }
        const double line = font.LineHeight();
        for (TPageText &t : image.Texts)
            t.Rect.translate(0, line);
        for (TPageLine &l : image.Lines)
            l.Line.translate(0, line);
        for (TPageFill &f : image.Fills)
            f.Rect.translate(0, line);
        image.Height += line;
        image.Texts.insert(image.Texts.begin(),
                           {QRectF(0, 0, width, line), text, font, QColor(Qt::black), Qt::AlignLeft});
    }

    // The data set a band's fields read when they name none.
    QString BandDataSet(const TReportBand &band) const
    {
        const TReportBand *b = &band;
        for (int depth = 0; b && depth < 64; ++depth) {
            if (!b->DataSet.isEmpty())
                return b->DataSet;
            if (b->Kind == TBandKind::bkDetail || b->Master.isEmpty())
                return fDef.DataSet;
            b = fDef.FindBand(b->Master);
        }
        return fDef.DataSet;
    }

    // ---- One band's image ----

    QString SystemText(TSystemData what) const
    {
        switch (what) {
        case TSystemData::sdDate: return LocalShortDateText(fOptions.Now.date());
        case TSystemData::sdTime: return LocalLongTimeText(fOptions.Now.time());
        case TSystemData::sdDateTime:
            return LocalShortDateText(fOptions.Now.date()) + QLatin1Char(' ')
                   + LocalLongTimeText(fOptions.Now.time());
        case TSystemData::sdPageNumber: return QString::number(PageNumber());
        case TSystemData::sdReportTitle: return fPages.Title;
        }
        return {};
    }

    QString ElementText(const TReportBand &band, const TReportElement &e)
    {
        QString text;
        switch (e.Kind) {
        case TElementKind::ekLabel: text = TranslateText(e.Text); break; // captions (QELT_TR_NOOP)
        case TElementKind::ekSystem: text = SystemText(e.System); break;
        case TElementKind::ekField: {
            const QString set = e.DataSet.isEmpty() ? BandDataSet(band) : e.DataSet;
            if (set.isEmpty())
                throw EQeltError(
                    QStringLiteral("The field %1 of band %2 names no data set").arg(e.Text, band.Name));
            text = DataSet(set).AsString(e.Text);
            break;
        }
        default: break;
        }
        if (e.OnPrint)
            e.OnPrint(*this, text);
        if (e.Translate)
            text = OnTranslate(text);
        return text;
    }

    TBandImage Build(const TReportBand &band)
    {
        TBandImage image;
        image.Name = band.Name;
        double bottom = band.Height;
        for (const TReportElement &e : band.Elements) {
            if (e.Kind == TElementKind::ekLine) {
                image.Lines.push_back({QLineF(e.Rect.topLeft(), e.Rect.bottomRight()), e.Color, 1});
                bottom = std::max(bottom, std::max(e.Rect.top(), e.Rect.bottom()));
                continue;
            }
            if (e.Kind == TElementKind::ekShape) {
                image.Fills.push_back({e.Rect, e.Color});
                bottom = std::max(bottom, e.Rect.bottom());
                continue;
            }
            QString text = ElementText(band, e);
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(QLatin1Char('\r'), QLatin1Char('\n'));
            QStringList lines;
            for (const QString &line : text.split(QLatin1Char('\n')))
                lines << (e.WordWrap ? WrapLine(line, e.Font, e.Rect.width()) : QStringList{line});
            const double lineHeight = e.Font.LineHeight();
            for (int i = 0; e.Background.isValid() && i < lines.size(); ++i) {
                const double width = e.Rect.width() > 0 ? e.Rect.width() : e.Font.TextWidth(lines[i]);
                image.Fills.push_back(
                    {QRectF(e.Rect.left(), e.Rect.top() + i * lineHeight, width, lineHeight), e.Background});
            }
            for (int i = 0; i < lines.size(); ++i) {
                const double width = e.Rect.width() > 0 ? e.Rect.width() : e.Font.TextWidth(lines[i]);
                image.Texts.push_back({QRectF(e.Rect.left(), e.Rect.top() + i * lineHeight, width, lineHeight),
                                       lines[i], e.Font, e.Color, e.Align});
            }
            bottom = std::max(bottom, e.Rect.top() + lines.size() * lineHeight);
        }
        image.Height = bottom;
        if (band.Shaded) {
            ++fShadeCount;
            image.Shaded = fShadeCount % 2 == 1;
            if (image.Shaded)
                image.Fills.insert(image.Fills.begin(), {QRectF(0, 0, fDef.BodyWidth(), bottom), fShadeColor});
        }
        return image;
    }

    // ---- Pages ----

    void NewPage()
    {
        if (!fPages.Pages.empty())
            FinishPage();
        fPages.Pages.emplace_back();
        fY = fDef.Margin;
        fFixed = true;
        const bool first = fPages.Pages.size() == 1;
        if (fDef.StartReport == TStartReport::srEveryPage)
            Start();
        for (const TReportBand &b : fDef.Bands)
            if (b.Kind == TBandKind::bkPageHeader || (first && b.Kind == TBandKind::bkTitle))
                PrintBand(b);
        for (const TReportBand &b : fDef.Bands)
            if (b.Kind == TBandKind::bkColumnHeader)
                PrintBand(b);
        // The sections that go on: the headers of the data bands whose rows go on, and the
        // continuations of the rows whose sub-details go on, the enclosing ones first.
        for (const std::shared_ptr<TFrame> &frame : std::vector(fFrames)) {
            if (frame->HeaderPlaced)
                for (const TReportBand *header : frame->Headers) {
                    const TReportBand *continued = ContinuedBand(header->Name);
                    fMarkContinued = !continued;
                    PrintBand(continued ? *continued : *header);
                    fMarkContinued = false;
                }
            if (frame->RowPlaced)
                if (const TReportBand *continued = ContinuedBand(frame->Band->Name))
                    PrintBand(*continued);
        }
        for (const std::shared_ptr<TSection> &section : fSections)
            if (section->Placed)
                for (TBandImage image : section->Continued)
                    Place(image);
        fFixed = false;
        fFresh = true;
        fBodyTop = fY;
    }

    const TReportBand *ContinuedBand(const QString &master) const
    {
        for (const TReportBand &b : fDef.Bands)
            if (b.Kind == TBandKind::bkContinued && b.Master == master)
                return &b;
        return nullptr;
    }

    void FinishPage()
    {
        fY = fFooterTop;
        fFixed = true;
        for (const TReportBand &b : fDef.Bands)
            if (b.Kind == TBandKind::bkPageFooter)
                PrintBand(b);
        fFixed = false;
    }

    // ---- Placing the bands of the body ----

    struct TQueued
    {
        TBandImage Image;
        bool Keep = false; // waits for the band after it
    };

    double PendingHeight() const
    {
        double height = 0;
        for (const TQueued &q : fPending)
            height += q.Image.Height;
        return height;
    }

    // The room of an empty page below its headers.
    double PageRoom() const { return fFooterTop - fBodyTop; }

    void Queue(TBandImage image, bool keep)
    {
        // A band that prints nothing is no band to keep a heading with.
        if (image.Empty() && !fPending.empty() && fPending.back().Keep)
            keep = true;
        fPending.push_back({std::move(image), keep});
        // Headings that together do not fit an empty page cannot stay together: the first ones go.
        while (fPending.size() > 1 && PendingHeight() - fPending.back().Image.Height > PageRoom() + kEpsilon) {
            TBandImage front = std::move(fPending.front().Image);
            fPending.erase(fPending.begin());
            Place(front);
        }
    }

    // Places the waiting bands as one: on this page when they fit below the last band, else on the
    // next one. When they would not fit an empty page either, the band that ends them is cut where
    // it stands, provided its first line fits there with the bands before it.
    void Flush()
    {
        if (fPending.empty())
            return;
        std::vector<TQueued> unit;
        unit.swap(fPending);
        if (unit.size() == 1 && unit.front().Image.RulesOnly()) {
            Place(unit.front().Image); // a closing rule stays on the page of what it closes
            return;
        }
        const double height = std::accumulate(unit.begin(), unit.end(), 0.0,
                                              [](double sum, const TQueued &q) { return sum + q.Image.Height; });
        bool cutLast = false;
        if (height > fFooterTop - fY + kEpsilon) {
            if (height <= PageRoom() + kEpsilon) {
                if (!fFresh)
                    NewPage();
            } else if (unit.size() > 1) {
                const TBandImage &last = unit.back().Image;
                const double lead = height - last.Height + FirstLineHeight(last);
                if (!fFresh && lead > fFooterTop - fY + kEpsilon)
                    NewPage();
                cutLast = true;
            }
        }
        for (std::size_t i = 0; i < unit.size(); ++i)
            Place(unit[i].Image, cutLast && i + 1 == unit.size());
    }

    // The height of a band's first line of text (all of it when it holds none).
    static double FirstLineHeight(const TBandImage &image)
    {
        double top = image.Height;
        double bottom = image.Height;
        for (const TPageText &t : image.Texts)
            if (t.Rect.top() < top) {
                top = t.Rect.top();
                bottom = t.Rect.bottom();
            }
        return std::min(bottom, image.Height);
    }

    // The horizontal rules the page footer opens with (above every text of its first band), in the
    // footer's own units; none when that band may be suppressed.
    static std::vector<QLineF> OpeningRules(const TReportDefinition &def)
    {
        const auto footer = std::find_if(def.Bands.begin(), def.Bands.end(),
                                         [](const TReportBand &b) { return b.Kind == TBandKind::bkPageFooter; });
        std::vector<QLineF> rules;
        if (footer == def.Bands.end() || footer->BeforePrint)
            return rules;
        double firstText = footer->Height;
        for (const TReportElement &e : footer->Elements)
            if (e.Kind != TElementKind::ekLine && e.Kind != TElementKind::ekShape)
                firstText = std::min(firstText, e.Rect.top());
        for (const TReportElement &e : footer->Elements)
            if (e.Kind == TElementKind::ekLine && std::abs(e.Rect.top() - e.Rect.bottom()) <= kEpsilon
                && e.Rect.top() <= firstText + kEpsilon)
                rules.emplace_back(std::min(e.Rect.left(), e.Rect.right()), e.Rect.top(),
                                   std::max(e.Rect.left(), e.Rect.right()), e.Rect.top());
        return rules;
    }

    // A closing rule about to go at fY whose line would lie closer to the page footer's own rule than
    // a line of text (nothing could be read between them) would print as a doubled rule: the
    // footer's rule, as long as this one at least, closes the page for it. The band keeps its place.
    void LeaveClosingRuleToFooter(TBandImage &image) const
    {
        const double nothingBetween = TReportFont{}.LineHeight();
        std::erase_if(image.Lines, [&](const TPageLine &l) {
            if (std::abs(l.Line.y1() - l.Line.y2()) > kEpsilon)
                return false;
            const double y = fY + l.Line.y1();
            const double left = std::min(l.Line.x1(), l.Line.x2());
            const double right = std::max(l.Line.x1(), l.Line.x2());
            return std::any_of(fFooterRules.begin(), fFooterRules.end(), [&](const QLineF &f) {
                return std::abs(fFooterTop + f.y1() - y) < nothingBetween && f.x1() <= left + kEpsilon
                       && f.x2() >= right - kEpsilon;
            });
        });
    }

    // Places one band below the last: on a new page when it does not fit (unless cutHere: then it is
    // cut where it stands), cut between pages when it is taller than the room.
    void Place(TBandImage &image, bool cutHere = false)
    {
        if (!fFixed && !fFresh && image.RulesOnly()) {
            LeaveClosingRuleToFooter(image);
            // A closing rule that does not fit below the last band is drawn there all the same, over
            // the margin above the page footer: it never starts a page alone, away from the rows it
            // closes.
            if (fY + image.Height > fFooterTop + kEpsilon) {
                Append(image, fY);
                fY += image.Height;
                return;
            }
        }
        if (!fFixed && !fFresh && !cutHere && fY + image.Height > fFooterTop + kEpsilon)
            NewPage();
        // (When the headers leave no room at all, the band goes below them as it is.)
        while (!fFixed && fY + image.Height > fFooterTop + kEpsilon && fFooterTop - fY > kEpsilon)
            image = SplitOff(image);
        Append(image, fY);
        fY += image.Height;
        if (!fFixed)
            fFresh = false;
    }

    // A band taller than the room left: the part that fits goes on this page, cut between lines of
    // text; the rest is returned, to go on the next page.
    TBandImage SplitOff(const TBandImage &image)
    {
        const double room = fFooterTop - fY;
        double cut = room;
        for (const TPageText &t : image.Texts)
            if (t.Rect.bottom() > room + kEpsilon)
                cut = std::min(cut, t.Rect.top());
        if (cut <= kEpsilon) { // the first line is taller than the room: it goes on this page whole
            double first = image.Height;
            for (const TPageText &t : image.Texts)
                if (t.Rect.top() < first) {
                    first = t.Rect.top();
                    cut = std::min(t.Rect.bottom(), image.Height);
                }
        }
        if (cut <= kEpsilon)
            cut = std::min(room, image.Height);

        TBandImage head = image.Part(cut);
        TBandImage tail = image.Part(image.Height - cut);
        tail.Opens = nullptr;
        for (const TPageText &t : image.Texts) {
            if (t.Rect.top() < cut - kEpsilon) {
                head.Texts.push_back(t);
            } else {
                tail.Texts.push_back(t);
                tail.Texts.back().Rect.translate(0, -cut);
            }
        }
        for (const TPageLine &l : image.Lines) {
            if (std::min(l.Line.y1(), l.Line.y2()) < cut - kEpsilon) {
                head.Lines.push_back(l);
            } else {
                tail.Lines.push_back(l);
                tail.Lines.back().Line.translate(0, -cut);
            }
        }
        for (const TPageFill &f : image.Fills) {
            const QRectF top = f.Rect.intersected(QRectF(f.Rect.left(), 0, f.Rect.width(), cut));
            const QRectF rest = f.Rect.intersected(QRectF(f.Rect.left(), cut, f.Rect.width(), image.Height));
            if (!top.isEmpty())
                head.Fills.push_back({top, f.Color});
            if (!rest.isEmpty())
                tail.Fills.push_back({rest.translated(0, -cut), f.Color});
        }
        Append(head, fY);
        NewPage();
        return tail;
    }

    void Append(const TBandImage &image, double y)
    {
        TReportPage &page = fPages.Pages.back();
        const QPointF at(fDef.Margin, y);
        for (const TPageFill &f : image.Fills)
            page.Fills.push_back({f.Rect.translated(at), f.Color});
        for (const TPageLine &l : image.Lines)
            page.Lines.push_back({l.Line.translated(at), l.Color, l.Width});
        TPrintedBand band{image.Name,
                          int(page.Texts.size()),
                          int(image.Texts.size()),
                          image.Shaded,
                          y,
                          image.Height,
                          image.Opens ? image.Opens->Level : 0};
        if (image.Opens)
            image.Opens->Placed = true;
        for (const TPageText &t : image.Texts) {
            page.Texts.push_back(t);
            page.Texts.back().Rect.translate(at);
        }
        page.Bands.push_back(band);
        if (image.Frame) {
            if (image.Role == TBandRole::brHeader)
                image.Frame->HeaderPlaced = true;
            else if (image.Role == TBandRole::brRow && image.Row == image.Frame->Row)
                image.Frame->RowPlaced = true;
        }
    }

    TReportDefinition &fDef;
    TReportData &fData;
    const TReportLayoutOptions &fOptions;
    QColor fShadeColor;
    TReportPages fPages;
    const TReportBand *fBand = nullptr;
    std::map<QString, QString> fGroupKeys;            // the open groups: header band → its key
    std::set<QString> fMasters;                       // the bands that sub-detail bands name as their master
    std::vector<std::shared_ptr<TFrame>> fFrames;     // the data bands printing their rows, outermost first
    std::vector<std::shared_ptr<TSection>> fSections; // the open sections of rows, outermost first
    bool fMarkContinued = false;                      // printing a repeated header without a continued band
    std::vector<TQueued> fPending;                    // bands waiting to be placed together
    int fHold = 0;                                    // > 0 while a band's child bands print
    double fY = 0;
    double fFooterTop = 0;
    std::vector<QLineF> fFooterRules; // OpeningRules
    double fBodyTop = 0;              // below this page's headers
    bool fFixed = false;              // placing headers or footers: no page break
    bool fFresh = true;               // nothing placed below the headers of this page yet
    bool fBandStarted = false;
    int fShadeCount = 0;
};

} // namespace

TReportPages LayoutReport(TReportDefinition &definition, TReportData &data, const TReportLayoutOptions &options)
{
    return TLayout(definition, data, options).Run();
}
