/*
 * Hooks key and leave handlers onto the boxes named in the line field rules. A key goes through
 * the numeric filter of SourceFields; leaving a box stores its number, and the rule's leave kind
 * then decides about the recalculation and the redraw.
 */
#include "app/ui/LineFields.h"

#include <QLineEdit>

#include "app/FieldRules.h"
#include "app/ui/Form1.h"
#include "app/ui/SourceFields.h"
#include "platform/ui/BoxEvents.h"

namespace vorlanta::ui {

LineFields::LineFields(Form1& form, const SourceFields& fields) : form_(form), fields_(fields) {
    // The handlers keep a reference to the rule, so the rule table must live as long as the boxes
    // do. A rule whose box is not on the form is passed over.
    for (const FieldRule& rule : LineFieldRules()) {
        auto* box = form_.findChild<QLineEdit*>(rule.box);
        if (!box)
            continue;
        const bool zeroWhenEmpty = rule.keys == KeyFamily::Numeric;
        HandleBoxEvents(
            box,
            {.keyPress = [this, &rule, box, zeroWhenEmpty](
                             int key) { return fields_.NumericKey(box, rule.box, -1, key, zeroWhenEmpty); },
             .lostFocus = [this, &rule, box] { lostFocus(rule, box); }},
            form_.Guard(), BoxKeys::TypedOnly);
    }
}

void LineFields::lostFocus(const FieldRule& rule, QLineEdit* box) const {
    const bool sourceField = rule.leave == LeaveRule::SourcePlace;
    const std::optional<SourceFields::Stored> stored = sourceField
                                                           ? fields_.StoreSourceNumber(box, rule.field)
                                                           : fields_.StoreGeneralNumber(box, rule.field);
    // Changed() is false when the field held nothing before, so that case is tested apart: a first
    // entry of 5 into an empty field counts as a change.
    const bool changed = stored && (!stored->previous || stored->Changed());
    switch (rule.leave) {
    case LeaveRule::PointHeight:
        form_.ObliczStrefy();
        form_.RysujGeom();
        if (changed)
            fields_.ShowStaleResults();
        break;
    case LeaveRule::LineRange:
        if (changed)
            fields_.ShowStaleResults();
        break;
    default:
        // The number is already stored at this point, so the recalculation works with the new
        // value.
        if (changed)
            fields_.ShowStaleResults();
        form_.ObliczStrefy();
        form_.RysujGeom();
        break;
    }
}

} // namespace vorlanta::ui
