#pragma once
// The question bank at one path: how a connection to it is opened (key and
// cipher settings), statements with bound values, transactions, and whether its
// text may have changed. Each call opens the file for what it does and closes
// it again, so another process may write between calls.
//
// Errors: a failure of the engine throws BankError (code and message); a rule
// of the bank refused by the author's words is a different error of the module
// that owns the rule; checks return the problem or nothing.

#include "bank/SqliteHelper.h"

#include <QString>
#include <QVariantList>

#include <iterator>
#include <memory>

class BankTransaction;

// The error of the engine, with its result code.
using BankError = ESqliteException;

// The rows of one query, read while the bank was open. In a range-for each row
// is the table positioned on it; read its columns by index or name.
class BankRows {
public:
    explicit BankRows(std::unique_ptr<TSqliteTable> table) : m_table(std::move(table)) {}

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TSqliteTable;
        using difference_type = std::ptrdiff_t;
        using pointer = const TSqliteTable*;
        using reference = const TSqliteTable&;

        iterator(TSqliteTable* table, int row) : m_table(table), m_row(row) {}
        const TSqliteTable& operator*() const { return *m_table; }
        iterator& operator++() {
            m_table->Next();
            ++m_row;
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_row != other.m_row; }
        bool operator==(const iterator& other) const { return m_row == other.m_row; }

    private:
        TSqliteTable* m_table;
        int m_row;
    };

    iterator begin() {
        m_table->MoveFirst();
        return iterator(m_table.get(), 0);
    }
    iterator end() { return iterator(m_table.get(), m_table->RowCount()); }
    int size() const { return m_table->RowCount(); }
    bool isEmpty() const { return m_table->RowCount() == 0; }
    // The first row, for a query of one row; the table as read.
    const TSqliteTable& first() const { return *m_table; }

private:
    std::unique_ptr<TSqliteTable> m_table;
};

class Bank {
public:
    // The bank at path; nothing is opened yet.
    explicit Bank(QString path);
    // The bank the program chose at start (command line, working directory or
    // the user's data folder).
    static Bank program();

    const QString& path() const { return m_path; }

    // One statement with values bound to its "?" parameters in order (null
    // QVariant → NULL, integers, doubles, QByteArray → blob, anything else → text).
    BankRows query(const QString& sql, const QVariantList& values = {}) const;
    // Returns the number of rows changed.
    int exec(const QString& sql, const QVariantList& values = {}) const;
    // Writes that belong together: committed by the caller, rolled back otherwise.
    std::unique_ptr<BankTransaction> transaction() const;

    // Raised whenever the bank's question text may have changed, by this process
    // or another; an unchanged number means the text is as it was.
    quint64 textEpoch() const;

    // The key and cipher settings every connection is opened with.
    static QByteArray key();
    static const char* cipherPragmas();

private:
    QString m_path;
};
