// Field types, value conversion and the error texts of the database layer.

#include <QLocale>
#include <QMetaType>
#include <QRegularExpression>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/db/DatabaseInternal.h"

namespace vorlanta::db::detail {

namespace {

bool IsNullValue(const Value& value) {
    return !value.isValid() || value.isNull();
}

[[noreturn]] void FailConversion(const FieldDef& field) {
    Fail(QStringLiteral("Data type conversion error in field '%1'.").arg(field.name));
}

[[noreturn]] void FailOverflow(const FieldDef& field) {
    Fail(QStringLiteral("Numeric field overflow in field '%1'.").arg(field.name));
}

// Decides how a value is bound, compared and turned into text. Bool counts as a number here, so
// code that needs another meaning for True has to test for it before asking this.
bool IsNumericType(int typeId) {
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool IsIntegralType(int typeId) {
    return IsNumericType(typeId) && typeId != QMetaType::Float && typeId != QMetaType::Double;
}

// The number a value stands for when it is assigned to a numeric field. True is -1, as stored files
// hold it.
double ToNumber(const FieldDef& field, const Value& value) {
    const int typeId = value.typeId();
    if (typeId == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (typeId == QMetaType::Float)
        return static_cast<double>(value.toFloat());
    if (IsNumericType(typeId))
        return value.toDouble();
    if (typeId == QMetaType::QString || typeId == QMetaType::QByteArray) {
        // The C locale reads "1.5" the same way whatever the user's settings are. Blanks around
        // the number are dropped, and an empty text is a conversion error, not 0. The text "nan"
        // can come through as a number, which is why ConvertForField tests each result for NaN.
        const QString text = value.toString().trimmed();
        bool ok = false;
        const double number = QLocale::c().toDouble(text, &ok);
        if (!ok)
            FailConversion(field);
        return number;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        FailConversion(field);
    return number;
}

QString ToText(const FieldDef& field, const Value& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
        // A float has about 7 reliable decimal digits. 0.1f widened to double is 0.10000000149...,
        // and 7 digits bring it back to "0.1".
        return QString::number(static_cast<double>(value.toFloat()), 'g', 7);
    case QMetaType::Double:
        // With 15 digits the noise in the last binary places disappears: 0.1 + 0.2 is written as
        // "0.3", not "0.30000000000000004".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        if (IsNumericType(value.typeId()) || value.canConvert<QString>())
            return value.toString();
        FailConversion(field);
    }
}

} // namespace

// The limits here are repeated in UnfitCondition and ConvertForField. A change to one has to be
// made in all three, or a value that ConvertForField accepts would be refused by the table.
QString CheckCondition(const FieldDef& field) {
    const QString c = QuoteName(field.name);
    // length() of a text stops at its first NUL character; the bytes of the value (CAST AS BLOB) are
    // the whole of it. A text with a NUL is measured in bytes, every other one in characters.
    const QString bytes = QStringLiteral("length(CAST(%1 AS BLOB))").arg(c);
    // Counted in bytes, because length() gives 0 for a text that begins with a NUL and would take
    // it for an empty one.
    const QString zeroLength = field.allowZeroLength ? QString() : QStringLiteral(" AND %1 > 0").arg(bytes);
    // The same measure as TextLength: 'a', NUL, 'b' counts 3 here, where length() alone would say
    // 1. Both arguments of instr() are blobs, so it searches the bytes.
    const QString textLength =
        QStringLiteral("CASE WHEN instr(CAST(%1 AS BLOB), X'00') > 0 THEN %2 ELSE length(%1) END")
            .arg(c, bytes);
    // SQLite before 3.23 checks the value before the column's affinity converts it, later versions
    // after; each condition below holds in both orders.
    const QString numeric = QStringLiteral("typeof(%1) IN ('integer','real')").arg(c);
    // The last comparison refuses fractions: 2.5 is cast to 2 and differs, while 3.0 equals 3 and
    // passes.
    const auto integerRange = [&](qint64 low, qint64 high) {
        return QStringLiteral("%1 AND %2 BETWEEN %3 AND %4 AND %2 = CAST(%2 AS INTEGER)")
            .arg(numeric, c)
            .arg(low)
            .arg(high);
    };
    QString condition;
    switch (field.type) {
    case FieldType::Text:
        // Numbers are let in because a check made before the affinity converts the value still
        // sees a number when plain SQL stores 12 in this column. A blob is refused in either
        // order, since text affinity leaves blobs as they are.
        condition = QStringLiteral("typeof(%1) IN ('text','integer','real') AND %2 <= %3%4")
                        .arg(c, textLength)
                        .arg(field.size)
                        .arg(zeroLength);
        break;
    case FieldType::Memo:
        condition = QStringLiteral("typeof(%1) IN ('text','integer','real')%2").arg(c, zeroLength);
        break;
    case FieldType::Byte:
        condition = integerRange(0, 255);
        break;
    case FieldType::Integer:
        condition = integerRange(SHRT_MIN, SHRT_MAX);
        break;
    case FieldType::Long:
        condition = integerRange(INT_MIN, INT_MAX);
        break;
    case FieldType::Boolean:
        // Both forms of True are accepted: BindValue writes a Bool as 1, while stored files may
        // hold -1.
        condition = QStringLiteral("%1 IN (-1, 0, 1)").arg(c);
        break;
    case FieldType::Single:
        // The bound is FLT_MAX written as a double, the same limit ConvertForField tests. A value
        // past it has no finite float to be read back as.
        condition = QStringLiteral("%1 AND %2 BETWEEN -3.4028234663852886e+38 AND 3.4028234663852886e+38")
                        .arg(numeric, c);
        break;
    case FieldType::Double:
        // The largest finite double, so what this range shuts out is infinity.
        condition = QStringLiteral("%1 AND %2 BETWEEN -1.7976931348623157e+308 AND 1.7976931348623157e+308")
                        .arg(numeric, c);
        break;
    }
    return QStringLiteral("%1 IS NULL OR (%2)").arg(c, condition);
}

namespace {} // namespace

// Roughly the reverse of CheckCondition, written as OR terms so that one true term is enough to
// pick a row. For a null in a numeric, Boolean or Memo field the result is null and not true, so a
// WHERE clause passes over it.
QString UnfitCondition(const FieldDef& field) {
    const QString c = QuoteName(field.name);
    const QString bytes = QStringLiteral("length(CAST(%1 AS BLOB))").arg(c);
    const QString zeroLength = field.allowZeroLength ? QString() : QStringLiteral(" OR %1 = 0").arg(bytes);
    // The type test is needed beside the range: it names a text or blob in a numeric column as
    // unfit by its storage class. 'null' is in the list so that an empty field is not reported.
    const auto outside = [&](const QString& type, const char* low, const char* high) {
        return QStringLiteral("typeof(%1) NOT IN (%2, 'null') OR %1 NOT BETWEEN %3 AND %4")
            .arg(c, type, QLatin1String(low), QLatin1String(high));
    };
    switch (field.type) {
    case FieldType::Text:
        // Measured as the text reads (not as length() counts bytes that are not UTF-8): what opens, saves.
        return QStringLiteral("typeof(%1) = 'blob' OR vorlanta_text_length(%1) > %2%3")
            .arg(c)
            .arg(field.size)
            .arg(zeroLength);
    case FieldType::Memo:
        return QStringLiteral("typeof(%1) = 'blob'%2").arg(c, zeroLength);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        const char* low = field.type == FieldType::Byte      ? "0"
                          : field.type == FieldType::Integer ? "-32768"
                                                             : "-2147483648";
        const char* high = field.type == FieldType::Byte      ? "255"
                           : field.type == FieldType::Integer ? "32767"
                                                              : "2147483647";
        // A whole number in a real is a number of the field (a file of another program may hold one).
        return outside(QStringLiteral("'integer', 'real'"), low, high) +
               QStringLiteral(" OR (typeof(%1) = 'real' AND %1 <> CAST(%1 AS INTEGER))").arg(c);
    }
    case FieldType::Boolean:
        return QStringLiteral("%1 NOT IN (-1, 0, 1)").arg(c);
    case FieldType::Single:
        return outside(QStringLiteral("'integer', 'real'"), "-3.4028234663852886e+38",
                       "3.4028234663852886e+38");
    case FieldType::Double:
        return outside(QStringLiteral("'integer', 'real'"), "-1.7976931348623157e+308",
                       "1.7976931348623157e+308");
    }
    return QStringLiteral("0");
}

namespace {

// Follows the order in which SQLite sorts its storage classes: null, numbers, text, blobs. A value
// that is neither null, a number nor a byte array ranks as text, which is also how BindValue
// stores it.
int NumericRank(const Value& value) {
    if (IsNullValue(value))
        return 0;
    const int typeId = value.typeId();
    if (IsNumericType(typeId))
        return 1;
    if (typeId == QMetaType::QByteArray)
        return 3;
    return 2;
}

} // namespace

void Fail(const QString& description) {
    throw Error(description);
}

// Call this before anything else uses the connection: the extended code and the message belong to
// its latest call. Without a connection both are derived from rc, which gives SQLite's general
// text for that code.
void FailSqlite(sqlite3* db, int rc) {
    FailSqlite(
        SqliteFailure{rc, db ? sqlite3_extended_errcode(db) : rc,
                      db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc))});
}

void FailSqlite(const SqliteFailure& failure) {
    const int rc = failure.rc;
    const int extended = failure.extended;
    const QString& message = failure.message;
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:main\\.)?(.+)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
    static const QRegularExpression check(QStringLiteral("^CHECK constraint failed: (.+)$"));
    // The low byte is the primary code, so extended codes take the same branch: SQLITE_IOERR_READ
    // is 266, and 266 & 0xff is 10, SQLITE_IOERR. Cases that end in Fail need no break because it
    // does not return.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_CHECK) {
            // ColumnDefinition names each CHECK constraint after its field, so the name in
            // SQLite's message is the field name to show. Renaming the constraints would put the
            // wrong word in this text.
            const auto match = check.match(message);
            Fail(QStringLiteral("The value does not fit the field '%1'.")
                     .arg(match.hasMatch() ? match.captured(1) : QString()));
        }
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
            Fail(QStringLiteral("The changes you requested to the table were not successful because they "
                                "would create duplicate values in the index."));
        // Other constraints, such as NOT NULL, go on to the end of the function and are reported
        // in SQLite's own words.
        break;
    case SQLITE_NOTADB:
        Fail(QStringLiteral("Unrecognized database format."));
    case SQLITE_CORRUPT:
        Fail(QString::fromLatin1(msg::Damaged));
    case SQLITE_FULL:
        Fail(QStringLiteral("Not enough space on disk."));
    case SQLITE_READONLY:
        // A journal that appeared beside a file open read-only: reading on would mean playing it back.
        if (extended == SQLITE_READONLY_ROLLBACK)
            Fail(QStringLiteral("The database file cannot be read: beside it lies a journal left by a write "
                                "that did not finish."));
        Fail(QString::fromLatin1(msg::NotUpdatable));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        Fail(QStringLiteral("The database file is locked by another process."));
    case SQLITE_IOERR:
        Fail(QStringLiteral("Disk or network error."));
    case SQLITE_CANTOPEN:
        Fail(QStringLiteral("The database file cannot be opened."));
    default:
        break;
    }
    // SQLite reports a schema it cannot parse in its own words, under more than one code.
    if (message.startsWith(QLatin1String("malformed database schema"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("database disk image is malformed"), Qt::CaseInsensitive))
        Fail(QString::fromLatin1(msg::Damaged));
    if (const auto match = noTable.match(message); match.hasMatch())
        Fail(QStringLiteral("Cannot find the input table or query '%1'.").arg(match.captured(1)));
    if (const auto match = noColumn.match(message); match.hasMatch())
        Fail(QStringLiteral("Unknown field name '%1'.").arg(match.captured(1)));
    // What is left is mostly a mistake in the SQL, shown as a sentence: "no such function: foo"
    // becomes "No such function: foo." The test for empty text guards the access to its first
    // character.
    QString text = message;
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    Fail(text);
}

Statement Prepare(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &raw, &tail);
    // Owned from here on, so that the statement is finalized when one of the checks below throws.
    Statement statement(raw);
    if (rc != SQLITE_OK)
        FailSqlite(db, rc);
    // SQLite reports success but returns no statement when the text is empty or holds nothing but
    // blanks or comments.
    if (!statement)
        Fail(QStringLiteral("Invalid SQL statement."));
    // The tail points into the local UTF-8 text, which is why it is examined before returning.
    // "SELECT 1; " passes, while "SELECT 1; SELECT 2" is refused, as is a comment after the
    // semicolon.
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            Fail(QStringLiteral("Characters found after end of SQL statement."));
    }
    return statement;
}

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
QString QuoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// FieldFromDeclaredType compares these spellings exactly, and they are stored in the files. If
// "SHORT INTEGER" were spelled differently here, a field declared so would be read back as Long
// through the general INT rule. Only Text and Memo carry the NONEMPTY prefix.
QString DeclaredType(const FieldDef& field) {
    const QString prefix = field.allowZeroLength ? QString() : QStringLiteral("NONEMPTY ");
    switch (field.type) {
    case FieldType::Text:
        return prefix + QStringLiteral("TEXT(%1)").arg(field.size);
    case FieldType::Memo:
        return prefix + QStringLiteral("MEMO TEXT");
    case FieldType::Byte:
        return QStringLiteral("BYTE INTEGER");
    case FieldType::Integer:
        return QStringLiteral("SHORT INTEGER");
    case FieldType::Long:
        return QStringLiteral("LONG INTEGER");
    case FieldType::Single:
        return QStringLiteral("SINGLE REAL");
    case FieldType::Double:
        return QStringLiteral("DOUBLE REAL");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN INTEGER");
    }
    return QString();
}

// Reverses DeclaredType, and also makes the best of declarations from other programs. Those are
// matched by parts of words in the order SQLite uses for affinity: "BIGINT" gives Long,
// "VARCHAR(30)" gives Text of size 30, and "NUMERIC" ends as Memo.
FieldDef FieldFromDeclaredType(const QString& name, const QString& declaredType) {
    FieldDef field;
    field.name = name;
    QString type = declaredType.trimmed().toUpper();
    if (type.startsWith(QLatin1String("NONEMPTY "))) {
        field.allowZeroLength = false;
        // 9 is the length of "NONEMPTY " with its blank.
        type = type.mid(9).trimmed();
    }
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)\\s*$"));
    const auto sizeMatch = sized.match(type);
    // The exact names have to come before the searches for parts of words: "BYTE INTEGER" and
    // "BOOLEAN INTEGER" both contain INT and would otherwise turn into Long.
    if (type == QLatin1String("MEMO TEXT"))
        field.type = FieldType::Memo;
    else if (type == QLatin1String("BYTE INTEGER"))
        field.type = FieldType::Byte;
    else if (type == QLatin1String("SHORT INTEGER"))
        field.type = FieldType::Integer;
    else if (type == QLatin1String("LONG INTEGER"))
        field.type = FieldType::Long;
    else if (type == QLatin1String("SINGLE REAL"))
        field.type = FieldType::Single;
    else if (type == QLatin1String("DOUBLE REAL"))
        field.type = FieldType::Double;
    else if (type == QLatin1String("BOOLEAN INTEGER"))
        field.type = FieldType::Boolean;
    else if (type.contains(QLatin1String("INT")))
        field.type = FieldType::Long;
    else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
             type.contains(QLatin1String("TEXT"))) {
        // A text type without a size has no limit to enforce, so it becomes Memo: "VARCHAR" is
        // Memo, "VARCHAR(30)" is Text.
        field.type = sizeMatch.hasMatch() ? FieldType::Text : FieldType::Memo;
        if (sizeMatch.hasMatch())
            field.size = sizeMatch.captured(1).toInt();
    } else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
               type.contains(QLatin1String("DOUB")))
        field.type = FieldType::Double;
    else
        field.type = FieldType::Memo;
    return field;
}

// A Text(20) field called Town that allows empty text gives "Town" TEXT(20) COLLATE NOCASE
// CONSTRAINT "Town" CHECK (...). The collation is the one CompareValues imitates, and FailSqlite
// relies on the constraint's name.
QString ColumnDefinition(const FieldDef& field) {
    const bool text = field.type == FieldType::Text || field.type == FieldType::Memo;
    return QStringLiteral("%1 %2%3 CONSTRAINT %1 CHECK (%4)")
        .arg(QuoteName(field.name), DeclaredType(field), text ? QStringLiteral(" COLLATE NOCASE") : QString(),
             CheckCondition(field));
}

// 'a' followed by one character outside the basic plane takes three QChars but counts 2. With a
// NUL the bytes count instead: 'a', NUL, 'é' gives 1 + 1 + 2 = 4.
int TextLength(const QString& text) {
    if (text.contains(QChar(0)))
        return static_cast<int>(text.toUtf8().size());
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A high and a low surrogate together are one code point. An unpaired one counts as one by
        // itself, also at the end of the text.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

Value ConvertForField(const FieldDef& field, const Value& value) {
    // Null is accepted for every field type, even where zero-length text is not allowed.
    if (IsNullValue(value))
        return Value();
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const QString text = ToText(field, value);
        // The length is taken after conversion, so the number 1234 does not fit a Text(3) field.
        if (field.type == FieldType::Text && TextLength(text) > field.size)
            Fail(QStringLiteral(
                     "The field '%1' is too small to accept the amount of data you attempted to add.")
                     .arg(field.name));
        if (!field.allowZeroLength && text.isEmpty())
            Fail(QStringLiteral("Field '%1' cannot be a zero-length string.").arg(field.name));
        return text;
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        double number = ToNumber(field, value);
        // Without this test NaN would still fail the range check below, but as an overflow instead
        // of a conversion error.
        if (std::isnan(number))
            FailConversion(field);
        // 2.5 becomes 2 and 3.5 becomes 4. Rounding comes before the range check, so for a Byte
        // field 255.4 is stored as 255, while 255.5 rounds to 256 and overflows.
        number = std::nearbyint(number); // half to even, the rounding stored whole numbers have always had
        const double low = field.type == FieldType::Byte      ? 0.0
                           : field.type == FieldType::Integer ? SHRT_MIN
                                                              : INT_MIN;
        const double high = field.type == FieldType::Byte      ? 255.0
                            : field.type == FieldType::Integer ? SHRT_MAX
                                                               : INT_MAX;
        // Has to precede the cast, because converting a double outside the range of int is
        // undefined in C++. Infinity is stopped here too.
        if (!(number >= low && number <= high))
            FailOverflow(field);
        return Value(static_cast<int>(number));
    }
    case FieldType::Single: {
        const double number = ToNumber(field, value);
        if (std::isnan(number))
            FailConversion(field);
        // Infinity is caught here as well as finite values too large for a float. Digits beyond
        // float precision are dropped silently by the cast below.
        if (std::fabs(number) > static_cast<double>(FLT_MAX))
            FailOverflow(field);
        return Value(static_cast<float>(number));
    }
    case FieldType::Double: {
        const double number = ToNumber(field, value);
        if (std::isnan(number))
            FailConversion(field);
        if (std::isinf(number))
            FailOverflow(field);
        return Value(number);
    }
    case FieldType::Boolean: {
        if (value.typeId() == QMetaType::Bool)
            return Value(value.toBool());
        // The words are tried first, and other text has to be a number: "Yes" is true, "2" is
        // true, "0" is false, and "maybe" is a conversion error.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("on"))
                return Value(true);
            if (text == QLatin1String("false") || text == QLatin1String("no") || text == QLatin1String("off"))
                return Value(false);
        }
        const double number = ToNumber(field, value);
        if (std::isnan(number))
            FailConversion(field);
        return Value(number != 0.0);
    }
    }
    return Value();
}

// The value is bound by its own type, not by that of a field, so values for a column should have
// gone through ConvertForField. True is bound as 1 here, although ToNumber counts it as -1;
// ReadColumn takes both as true.
void BindValue(sqlite3_stmt* statement, int index, const Value& value) {
    int rc = SQLITE_OK;
    const int typeId = value.typeId();
    if (IsNullValue(value))
        rc = sqlite3_bind_null(statement, index);
    else if (typeId == QMetaType::Bool)
        rc = sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
    else if (IsIntegralType(typeId))
        rc = sqlite3_bind_int64(statement, index, value.toLongLong());
    else if (typeId == QMetaType::Float || typeId == QMetaType::Double) {
        // SQLite would bind NaN as Null: a failed figure must not turn into a stored "no value".
        const double number =
            typeId == QMetaType::Float ? static_cast<double>(value.toFloat()) : value.toDouble();
        if (std::isnan(number))
            Fail(QStringLiteral("Data type conversion error."));
        rc = sqlite3_bind_double(statement, index, number);
    } else if (typeId == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. The local array is destroyed at
        // the end of this branch, before the statement runs.
        rc = sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()),
                               SQLITE_TRANSIENT);
    } else {
        // constData() is not a null pointer even for an empty array, so an empty text is bound as
        // zero-length text and not as null. The size is passed along, which keeps NUL characters
        // inside the text.
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
    }
    // An index of 0 or beyond the last parameter ends up here as well.
    if (rc != SQLITE_OK)
        FailSqlite(sqlite3_db_handle(statement), rc);
}

Value ReadColumn(sqlite3_stmt* statement, int column, FieldType type) {
    // Asked before any value is fetched: sqlite3_column_text may convert the column in place,
    // after which its reported type is no longer defined.
    const int storage = sqlite3_column_type(statement, column);
    if (storage == SQLITE_NULL)
        return Value();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        // The text is fetched before its byte count, because the conversion to UTF-8 can change
        // that count. A number stored in a text column arrives here as its text form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return Value(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    default:
        break;
    }
    // Numeric fields: text and blobs (other programs' files, tables made with raw DDL) stay what they are,
    // so that a reader sees them and can refuse them instead of taking a 0.
    if (storage == SQLITE_TEXT || storage == SQLITE_BLOB)
        return ReadColumnAsStored(statement, column);
    switch (type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        // A real that holds a whole number reads as an int, so 3.0 gives 3. 2.5 and 3e9 stay
        // double, which lets the reader see that the value does not belong in the field.
        if (storage == SQLITE_FLOAT) {
            const double number = sqlite3_column_double(statement, column);
            if (number == std::trunc(number) && number >= INT_MIN && number <= INT_MAX)
                return Value(static_cast<int>(number));
            return Value(number);
        }
        const qint64 number = sqlite3_column_int64(statement, column);
        if (number >= INT_MIN && number <= INT_MAX)
            return Value(static_cast<int>(number));
        // A number past the range of int, such as 3000000000, is handed over in 64 bits instead of
        // being cut to a wrong int.
        return Value(static_cast<qlonglong>(number));
    }
    case FieldType::Single: {
        const double number = sqlite3_column_double(statement, column);
        // 1e39 is finite but too large for a float, so it is returned as the double it is. An
        // infinity goes on to the cast, which keeps it.
        if (std::isfinite(number) && std::fabs(number) > static_cast<double>(FLT_MAX))
            return Value(number);
        return Value(static_cast<float>(number));
    }
    case FieldType::Double:
        return Value(sqlite3_column_double(statement, column));
    case FieldType::Boolean:
        // Any number other than 0 reads as true, which covers both 1 and -1.
        return Value(sqlite3_column_double(statement, column) != 0.0);
    default:
        return Value();
    }
}

// Uses the same int or 64-bit choice as ReadColumn, so a small whole number has the same type from
// either function.
Value ReadColumnAsStored(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const qint64 number = sqlite3_column_int64(statement, column);
        if (number >= INT_MIN && number <= INT_MAX)
            return Value(static_cast<int>(number));
        return Value(static_cast<qlonglong>(number));
    }
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return Value(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        // The bytes are copied into the array, since SQLite's pointer is valid only until the
        // statement steps on or the column is converted.
        return Value(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    default:
        return Value();
    }
}

int CompareValues(const Value& a, const Value& b) {
    const int rankA = NumericRank(a);
    const int rankB = NumericRank(b);
    // Values of different classes are not converted to each other: the number 10 comes before the
    // text "9".
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    switch (rankA) {
    case 0:
        return 0;
    case 1: {
        // Whole numbers are compared in 64 bits because a double cannot tell all of them apart
        // beyond 2^53: 9007199254740993 would equal 9007199254740992.
        if (IsIntegralType(a.typeId()) && IsIntegralType(b.typeId()) && a.typeId() != QMetaType::Bool &&
            b.typeId() != QMetaType::Bool) {
            const qint64 x = a.toLongLong();
            const qint64 y = b.toLongLong();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const auto number = [](const Value& v) {
            // True counts as 1 here, the number BindValue stores for it, and not as the -1 of
            // ToNumber.
            if (v.typeId() == QMetaType::Bool)
                return v.toBool() ? 1.0 : 0.0;
            if (v.typeId() == QMetaType::Float)
                return static_cast<double>(v.toFloat());
            return v.toDouble();
        };
        const double x = number(a);
        const double y = number(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case 2: {
        // SQLite's NOCASE: ASCII letters folded, the bytes of the UTF-8 text compared, the shorter first.
        const QByteArray x = a.toString().toUtf8();
        const QByteArray y = b.toString().toUtf8();
        const qsizetype n = std::min(x.size(), y.size());
        for (qsizetype i = 0; i < n; ++i) {
            // Unsigned, because with a signed char the bytes from 0x80 up would sort before the
            // ASCII letters.
            auto cx = static_cast<unsigned char>(x[i]);
            auto cy = static_cast<unsigned char>(y[i]);
            // The direction of the folding matters: '_' is 95, between 'Z' (90) and 'a' (97), so
            // it sorts before letters in lower case but would sort after them in upper case.
            // Letters outside ASCII are not folded, so "É" and "é" differ.
            if (cx >= 'A' && cx <= 'Z')
                cx = static_cast<unsigned char>(cx + 32);
            if (cy >= 'A' && cy <= 'Z')
                cy = static_cast<unsigned char>(cy + 32);
            if (cx != cy)
                return cx < cy ? -1 : 1;
        }
        // Reached when one text begins with the other: "ab" sorts before "ABC", and "ab" equals
        // "AB".
        return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
    }
    default: {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        // Blobs are compared byte by byte without folding, and as with text the shorter comes
        // first when the common part is equal.
        const int c =
            std::memcmp(x.constData(), y.constData(), static_cast<size_t>(std::min(x.size(), y.size())));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
    }
    }
}

} // namespace vorlanta::db::detail
