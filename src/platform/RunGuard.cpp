/*
 * Admits one run at a time: Take records its kind and returns a Hold, whose destructor clears the
 * record. Refused callers get the running kind's message.
 */
#include "platform/RunGuard.h"

namespace vorlanta {

RunGuard::Hold::~Hold() {
    // A moved-from Hold has a null guard_. Without this test, the temporary that Take returns from
    // would end the run at once.
    if (guard_)
        guard_->running_.reset();
}

std::optional<RunGuard::Hold> RunGuard::Take(RunKind kind) {
    if (running_)
        return std::nullopt;
    running_ = kind;
    return Hold(*this);
}

QString RunGuard::RefusalMessage() const {
    return running_ ? MessageOf(*running_) : QString();
}

QString RunGuard::MessageOf(RunKind kind) {
    switch (kind) {
    case RunKind::Line:
        return QStringLiteral("A line calculation is under way.");
    case RunKind::TotalExposure:
    case RunKind::Project: // Open, Save and the source commands compute every source
        return QStringLiteral("A calculation is under way.");
    case RunKind::Grid:
        return QStringLiteral("A grid calculation is under way.");
    case RunKind::Charts:
        return QStringLiteral("The charts are being drawn.");
    }
    return QString();
}

} // namespace vorlanta
