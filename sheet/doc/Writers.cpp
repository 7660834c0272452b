// The sheet's text and HTML forms, and the parts every sheet has (title, status, signatures).
#include <algorithm>
#include <cstdio>

#include "sheet/doc/Document.h"
#include "sheet/doc/IdentityText.h"
#include "sheet/doc/Parts.h"

namespace sheet::doc {

namespace {

const std::vector<std::string> kSignatureHeader{"职责", "姓名", "签字", "日期"};
const std::vector<std::string> kSignatureRoles{"设计", "校核", "审核"};
constexpr int kSignaturePadding = 5;  // room to sign by hand

// The head's rows: project, tag, document number, revision and note, each only when set, and the
// time. Pages show the project, the tag, the document number, the revision and the time in their
// heads instead; one their head shortens is given here whole (the tag stands whole in the title),
// marked `shortenedInHeads`.
struct HeadRow {
    std::string caption;
    std::string text;
    bool shortenedInHeads = false;
};

std::vector<HeadRow> HeadRows(const Document& doc, bool paged)
{
    std::vector<HeadRow> rows;
    const std::array<std::string, 4> inHeads = HeadIdentityTexts(doc);
    struct Identity {
        const char* caption;
        const std::string* text;
        const std::string* inHead;  // as the pages' heads show it; nullptr: not in them, or whole in the title
    };
    const Identity head[] = {{"项目名称", &doc.project, &inHeads[0]},
                             {"位号", &doc.tag, nullptr},
                             {"文件编号", &doc.docNo, &inHeads[2]},
                             {"版次", &doc.revision, &inHeads[3]},
                             {"备注", &doc.note, nullptr}};
    for (const Identity& row : head) {
        std::string shown = IdentityText(*row.text);
        const bool shortened = row.inHead != nullptr && *row.inHead != shown;
        const bool inPageHeads = row.text == &doc.tag || row.inHead != nullptr;
        if (!shown.empty() && !(paged && inPageHeads && !shortened))
            rows.push_back({row.caption, std::move(shown), shortened});
    }
    if (!paged)
        rows.push_back({"计算时间", TimeText(doc.when)});
    return rows;
}

// A section's table: its header (once for each row placed across) and its rows, `across` to a line.
std::string HtmlTable(const Section& s, int padding = 1)
{
    const int across = std::max(1, s.across);
    std::string html = "<table border=\"" + std::to_string(s.emphasised ? 2 : 1) + "\" cellspacing=\"0\" cellpadding=\"" +
                       std::to_string(padding) + "\" width=\"100%\"><thead><tr>";
    for (int copy = 0; copy < across; ++copy)
        for (std::size_t i = 0; i < s.header.size(); ++i) {
            html += "<th bgcolor=\"#e8e8e8\"";
            if (i < s.widths.size())
                html += " width=\"" + std::to_string(s.widths[i] / across) + "%\"";
            html += ">" + HtmlEscaped(s.header[i]) + "</th>";
        }
    html += "</tr></thead>";
    const std::size_t step = static_cast<std::size_t>(across);
    for (std::size_t first = 0; first < s.rows.size(); first += step) {
        html += "<tr>";
        for (std::size_t r = first; r < first + step; ++r)
            for (std::size_t i = 0; i < s.header.size(); ++i) {
                const std::string cell = r < s.rows.size() && i < s.rows[r].size() ? HtmlEscaped(s.rows[r][i]) : std::string();
                html += s.emphasised ? "<td align=\"center\"><b>" + cell + "</b></td>" : "<td>" + cell + "</td>";
            }
        html += "</tr>";
    }
    return html + "</table>";
}

// The status line's colours on screen and paper: red for 无效 and 不合格, amber for 待定, 偏小 and
// 略小, green for 合格 and 有效.
struct StatusColours {
    const char* background;
    const char* text;
};
StatusColours ColoursOf(calc::CaseStatus status)
{
    switch (status) {
    case calc::CaseStatus::Invalid:
    case calc::CaseStatus::Fail: return {"#fde2e2", "#a00000"};
    case calc::CaseStatus::Pending:
    case calc::CaseStatus::Shortfall:
    case calc::CaseStatus::Marginal: return {"#fff3cd", "#7a4a00"};
    case calc::CaseStatus::Pass:
    case calc::CaseStatus::Valid: break;
    }
    return {"#e3f2e3", "#1e5a1e"};
}

// What follows "结论：无效。" and the like: the banner and its reasons for an invalid case, else
// the reasons, worst first.
std::string StatusDetail(const calc::CaseVerdict& verdict)
{
    const std::string joined = Joined(verdict.reasons, "；");
    if (verdict.status == calc::CaseStatus::Invalid)
        return std::string(kInvalidBanner) + (joined.empty() ? std::string() : "：" + joined) + "。";
    return joined.empty() ? std::string() : joined + "。";
}

}  // namespace

std::string TimeText(const CalculationTime& when)
{
    if (!when.Known())
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day, when.hour, when.minute,
                  when.second);
    return text;
}

Section& Document::AddSection(const std::string& heading, const std::vector<std::string>& header)
{
    Section& s = sections.emplace_back();
    s.heading = heading;
    s.header = header;
    return s;
}

const Section* Document::Find(const std::string& heading) const
{
    const auto found = std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.heading == heading; });
    return found == sections.end() ? nullptr : &*found;
}

std::string StatusLine(const calc::CaseVerdict& verdict)
{
    return std::string(kStatusLead) + calc::CaseStatusCaption(verdict.status) + "。" + StatusDetail(verdict);
}

Section SignatureSection()
{
    Section s;
    s.heading = kSignaturesHeading;
    s.header = kSignatureHeader;
    s.widths = {16, 28, 28, 28};
    for (const std::string& role : kSignatureRoles)
        s.rows.push_back({role, std::string(), std::string(), std::string()});
    return s;
}

std::string TitleOf(const std::string& tag)
{
    const std::string shown = IdentityText(tag);
    return shown.empty() ? std::string(kTitle) : std::string(kTitle) + "　位号 " + shown;
}

std::string ProgramLine() { return std::string(kProgramName) + " " + SVC_VERSION; }

std::string PlainText(const Document& doc)
{
    std::vector<std::string> lines{TitleOf(doc.tag), StatusLine(doc.verdict)};
    for (const HeadRow& row : HeadRows(doc, false))
        lines.push_back(row.caption + '\t' + row.text);
    for (const Section& s : doc.sections) {
        lines.insert(lines.end(), {std::string(), s.heading, Joined(s.header, "\t")});
        for (const std::vector<std::string>& row : s.rows)
            lines.push_back(Joined(row, "\t"));
        lines.insert(lines.end(), s.notes.begin(), s.notes.end());
    }
    if (!doc.notes.empty()) {
        lines.insert(lines.end(), {std::string(), kNotesHeading});
        int number = 0;
        for (const std::string& n : doc.notes)
            lines.push_back(std::to_string(++number) + ". " + n);
    }
    lines.insert(lines.end(), {std::string(), kSignaturesHeading, Joined(kSignatureHeader, "\t")});
    for (const std::string& role : kSignatureRoles)
        lines.push_back(role + "\t\t\t");
    lines.insert(lines.end(), {std::string(), ProgramLine()});
    return Joined(lines, "\n") + '\n';
}

std::string Html(const Document& doc, bool paged)
{
    const std::string title = HtmlEscaped(TitleOf(doc.tag));
    std::string html = "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h2 align=\"center\">" +
                       title + "</h2>";
    const StatusColours colours = ColoursOf(doc.verdict.status);
    html += std::string("<table border=\"2\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr><td bgcolor=\"") +
            colours.background + "\"><font color=\"" + colours.text + "\"><b>" + kStatusLead +
            calc::CaseStatusCaption(doc.verdict.status) + "。</b>" + HtmlEscaped(StatusDetail(doc.verdict)) +
            "</font></td></tr></table>";
    // On pages, a text their heads shorten follows as a paragraph, which may run on to the next
    // page: a row of a table taller than a page would be moved whole and leave a page empty.
    const std::vector<HeadRow> rows = HeadRows(doc, paged);
    html += "<table border=\"0\" cellspacing=\"0\" cellpadding=\"1\">";
    for (const HeadRow& row : rows)
        if (!(paged && row.shortenedInHeads))
            html += "<tr><td><b>" + HtmlEscaped(row.caption) + "：</b></td><td>" + HtmlEscaped(row.text) + "</td></tr>";
    html += "</table>";
    for (const HeadRow& row : rows)
        if (paged && row.shortenedInHeads)
            html += "<p><b>" + HtmlEscaped(row.caption) + "：</b>" + HtmlEscaped(row.text) + "</p>";
    for (const Section& s : doc.sections) {
        html += "<h3>" + HtmlEscaped(s.heading) + "</h3>" + HtmlTable(s);
        for (const std::string& n : s.notes)
            html += "<p>" + HtmlEscaped(n) + "</p>";
    }
    if (!doc.notes.empty()) {
        html += std::string("<h3>") + kNotesHeading + "</h3><ol>";
        for (const std::string& n : doc.notes)
            html += "<li>" + HtmlEscaped(n) + "</li>";
        html += "</ol>";
    }
    html += std::string("<h3>") + kSignaturesHeading + "</h3>" + HtmlTable(SignatureSection(), kSignaturePadding);
    return html + "</body></html>";
}

}  // namespace sheet::doc
