#pragma once

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "platform/db/DatabaseInternal.h"
#include "support/TestFiles.h"

namespace vorlanta::test {

// Leaves beside `target` the journal of an interrupted write of another database file of the same name,
// as a crash during a commit leaves it: a hot journal (its header already synced), whose pages belong to
// the other file. Played back into `target`, it damages it.
inline void WriteForeignJournal(const std::filesystem::path& target, const QString& password) {
    QTemporaryDir elsewhere;
    const std::filesystem::path other =
        std::filesystem::path(elsewhere.path().toStdString()) / target.filename();
    auto database = db::Database::Create(other, QString::fromLatin1(db::kGeneralLocale), password);
    database->CreateTable(db::TableDef{
        QStringLiteral("Notes"), {db::FieldDef{QStringLiteral("Note"), db::FieldType::Memo}}, {}});
    for (int i = 0; i < 40; ++i)
        database->Execute(QStringLiteral("INSERT INTO Notes VALUES (?)"), {QString(900, QLatin1Char('x'))});
    // A tiny page cache makes the update spill pages to the file, which syncs the journal's header first.
    ASSERT_EQ(sqlite3_exec(db::detail::RawAccess::Handle(*database), "PRAGMA cache_size = 2", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    database->BeginTrans();
    database->Execute(QStringLiteral("UPDATE Notes SET Note = ?"), {QString(900, QLatin1Char('y'))});
    std::filesystem::path journal = other;
    journal += "-journal";
    const QByteArray bytes = ReadBytes(journal);
    database->Rollback();
    database->Close();
    ASSERT_GT(bytes.size(), 1024);
    ASSERT_NE(bytes[0], '\0') << "the journal is not hot";
    std::filesystem::path beside = target;
    beside += "-journal";
    WriteBytes(beside, bytes);
}

inline std::filesystem::path JournalOf(const std::filesystem::path& file) {
    std::filesystem::path journal = file;
    journal += "-journal";
    return journal;
}

} // namespace vorlanta::test
