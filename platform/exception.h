#pragma once

#include <QString>

#include <exception>

// The platform's error: a message for the application's error box. Handlers
// raise it and the event dispatch shows it; nothing else catches it.
class Exception : public std::exception {
public:
    explicit Exception(QString message)
        : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// A profile file that could not be written; the reason, when known, says
// why in the user's words.
class EIniFileException : public Exception {
public:
    explicit EIniFileException(QString message, QString reason = {})
        : Exception(std::move(message)), m_reason(std::move(reason)) {}
    const QString& Reason() const noexcept { return m_reason; }

private:
    QString m_reason;
};

// A component found by name that is not of the class the caller needs.
class EInvalidCast : public Exception {
public:
    using Exception::Exception;
};
