/*
 * Holds the box rules as two tables built on first use, one for the copied source boxes and one
 * for the single boxes of tab 2. FindFieldRule searches both by the name without its copy, and
 * EnterTarget turns the row it finds into the full name of the next control, after the few cases
 * that depend on the shown tab, on the copy or on Text9 being visible. LockedBoxEditable stands
 * apart: it goes by its arguments alone and reads no table.
 */
#include "app/FieldRules.h"

#include "project/SourceRows.h"

namespace vorlanta {

namespace {

// A negative copy marks a single box, whose name has no suffix: "Text11" with copy 1 gives
// "Text11_1", with -1 it stays "Text11".
QString WithCopy(const QString& name, int copy) {
    return copy < 0 ? name : name + QLatin1Char('_') + QString::number(copy);
}

// The field each box of a source field shows, as the source row lists it; the other rules keep theirs.
std::vector<FieldRule> WithSourceFields(std::vector<FieldRule> rules) {
    // A source field found for the box replaces whatever the row gave. Rows whose box has none,
    // such as those with a GeneralData field, pass through unchanged.
    for (FieldRule& rule : rules)
        if (const SourceField* field = SourceFieldOfBox(rule.box))
            rule.field = field->def.name;
    return rules;
}

} // namespace

const std::vector<FieldRule>& SourceFieldRules() {
    using K = KeyFamily;
    using L = LeaveRule;
    // Built on the first call and kept until the program ends, so pointers into it stay valid. The
    // focus chain follows the next names, not the row order: Text14 leads to Text22 although three
    // rows stand between them.
    static const std::vector<FieldRule> rules = WithSourceFields({
        {"Text1", K::Numeric, "Text2", "", {}, L::Store},
        {"Text2", K::Numeric, "Text3", "", {}, L::Store},
        {"Text3", K::Numeric, "Text4", "", {}, L::Store},
        {"Text4", K::Numeric, "Text5", "", {}, L::Store},
        {"Text5", K::PassOn, "Text30", "", {}, L::Store},
        {"Text30", K::Locked, "Text6", "", {}, L::GainDbi},
        {"Text6", K::PassOn, "Text39", "", {}, L::GainDbd},
        {"Text39", K::ErpEntry, "Text7", "", {}, L::Recalculate},
        {"Text7", K::EirpEntry, "Text8", "", {}, L::Eirp},
        {"Text8", K::Numeric, "Text9", "", {}, L::Store},
        {"Text9", K::Locked, "Text10", "", {}, L::Store},
        {"Text10", K::Locked, "Text11", "", {}, L::Store},
        {"Text11", K::Numeric, "Text13", "", {}, L::Store},
        {"Text13", K::Numeric, "Text12", "Text50", {}, L::Downtilt},
        {"Text12", K::Numeric, "Text14", "Text13_2", {}, L::Height},
        {"Text14", K::Numeric, "Text22", "Text47", {}, L::Distance},
        {"Text16", K::Result, "Text17", "", {}, L::Store},
        {"Text15", K::Result, "Text16", "", {}, L::Store},
        {"Text51", K::Azimuth, "", "", {}, L::None},
        {"Text22", K::Numeric, "Text23", "", {}, L::Store},
        {"Text23", K::Numeric, "Text17", "", {}, L::Store},
        {"Text17", K::Result, "Text18", "", {}, L::Store},
        {"Text18", K::Result, "Text28", "", {}, L::Store},
        {"Text28", K::Result, "Text31", "", {}, L::None},
        {"Text31", K::Result, "Text32", "", {}, L::Recalculate},
        {"Text32", K::Result, "Text33", "", {}, L::Recalculate},
        {"Text33", K::Result, "Text34", "", {}, L::Recalculate},
        {"Text34", K::Result, "Text19", "", {}, L::Recalculate},
        {"Text19", K::Result, "Text20", "", {}, L::None},
        {"Text20", K::Result, "Text35", "", {}, L::None},
        {"Text35", K::Result, "Text36", "", {}, L::None},
        {"Text36", K::Result, "Text37", "", {}, L::None},
        {"Text37", K::Result, "Text38", "", {}, L::None},
        {"Text38", K::Result, "Text29", "", {}, L::None},
        {"Text40", K::NoInput, "", "", {}, L::None},
        {"Text41", K::NoInput, "", "", {}, L::None},
        {"Text42", K::NoInput, "", "", {}, L::None},
        {"Text43", K::NoInput, "", "", {}, L::None},
        {"Text24", K::Result, "Text25", "", {}, L::Recalculate},
        {"Text25", K::Result, "Text26", "", {}, L::Recalculate},
        {"Text26", K::Result, "Text29", "", {}, L::Recalculate},
        {"Text58", K::NoInput, "", "", {}, L::None},
        {"Text59", K::NoInput, "", "", {}, L::None},
        {"Text29", K::Comments, "Combo1_0", "", {}, L::Text},
        {"Text53", K::NoInput, "", "", {}, L::None},
        {"Text61", K::NoInput, "", "", {}, L::None},
    });
    return rules;
}

const std::vector<FieldRule>& LineFieldRules() {
    using K = KeyFamily;
    using L = LeaveRule;
    // These boxes have no copy of their own, so a target among the copied boxes must name its
    // copy: Text49 leads to "Text12_2", Text50 to "Text14_2".
    static const std::vector<FieldRule> rules = WithSourceFields({
        {"Text48", K::Numeric, "Text49", "", {}, L::SourcePlace},
        {"Text49", K::Numeric, "Text12_2", "", {}, L::SourcePlace},
        {"Text50", K::Numeric, "Text14_2", "", {}, L::SourcePlace},
        {"Text47", K::Numeric, "Text21", "", "PointHeight", L::PointHeight},
        {"Text21", K::Numeric, "Text54", "", "Pkt1X", L::LineGeometry},
        {"Text54", K::Numeric, "Text55", "", "Pkt1Y", L::LineGeometry},
        {"Text55", K::Numeric, "Text56", "", "Pkt2X", L::LineGeometry},
        {"Text56", K::Numeric, "Text44", "", "Pkt2Y", L::LineGeometry},
        {"Text44", K::NumericKeep, "Text45", "", "PointFrom", L::LineRange},
        {"Text45", K::NumericKeep, "Text46", "", "PointTo", L::LineRange},
        {"Text46", K::NumericKeep, "Command12", "", "PointStep", L::LineRange},
    });
    return rules;
}

// Expects the name without a copy: "Text1" is found, "Text1_0" is not. The result points into a
// static table, so the caller must not delete it; an unknown box gives nullptr.
const FieldRule* FindFieldRule(const QString& box) {
    for (const auto* rules : {&SourceFieldRules(), &LineFieldRules()})
        for (const FieldRule& rule : *rules)
            if (rule.box == box)
                return &rule;
    return nullptr;
}

// The order of the tests matters, since the special cases must win over the plain next name.
// Text13 goes to "Text12_0" on copy 0 but to "Text50" on copy 2.
QString EnterTarget(const QString& box, int copy, const ChainState& state) {
    const FieldRule* rule = FindFieldRule(box);
    if (!rule || rule->next.isEmpty())
        return QString();
    // Text9 would be the next box. While it is hidden it cannot take the focus, so the chain jumps
    // past both Text9 and Text10 to Text11.
    if (box == QLatin1String("Text8") && !state.text9Visible)
        return WithCopy(QStringLiteral("Text11"), copy);
    // Away from tab 0 the chain skips the comments box Text29 and ends at the combo of the same
    // copy, for example "Combo1_1" for copy 1.
    if (box == QLatin1String("Text26") && state.shownTab != 0)
        return WithCopy(QStringLiteral("Combo1"), copy);
    // Tested before the suffix is added, because nextCopy2 is a whole control name: Text12 leads
    // to "Text13_2", and "Text47" must not become "Text47_2".
    if (copy == 2 && !rule->nextCopy2.isEmpty())
        return rule->nextCopy2;
    // Single boxes and targets that name their copy stand as they are.
    if (copy < 0 || rule->next.contains(QLatin1Char('_')))
        return rule->next;
    return WithCopy(rule->next, copy);
}

bool LockedBoxEditable(const QString& box, int copy, const QString& patternFile) {
    if (copy != 0)
        return false;
    if (patternFile.isEmpty())
        return true;
    // Upper-casing the name first makes the match ignore case, and contains lets a folder stand in
    // front, so "data/user.vlp" opens Text30 while the other locked boxes stay closed.
    return box == QLatin1String("Text30") && patternFile.toUpper().contains(QLatin1String("USER.VLP"));
}

} // namespace vorlanta
