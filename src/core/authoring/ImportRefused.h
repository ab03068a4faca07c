#pragma once
// A file an author hands in that cannot be read as what it claims to be (an
// old Word document, a damaged zip, a part that is missing or not XML): why,
// in one sentence in the author's words. Nothing has been written when it is
// thrown.

#include <QString>

#include <stdexcept>

class ImportRefused : public std::runtime_error {
public:
    explicit ImportRefused(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
