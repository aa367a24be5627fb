#pragma once

#include <QString>
#include <exception>
#include <string>

#include "platform/runtime/export.h"

namespace zx {

// Kinds of failure the suite tells apart; each kind has its own class below.
enum class ErrorKind { General, Conversion, Database, OutOfMemory, OutOfResources, Variant };

// The suite raises failures as exceptions with a Spanish message.
class ZXRUNTIME_EXPORT Error : public std::exception {
  public:
    explicit Error(QString message, ErrorKind kind = ErrorKind::General);
    const QString& message() const { return message_; }
    ErrorKind kind() const { return kind_; }
    // Class name as the suite's error display shows it ("EConvertError", ...).
    QString className() const;
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    QString message_;
    ErrorKind kind_;
    std::string utf8_;
};

class ZXRUNTIME_EXPORT ConversionError : public Error {
  public:
    explicit ConversionError(QString message) : Error(std::move(message), ErrorKind::Conversion) {}
};

class ZXRUNTIME_EXPORT DatabaseError : public Error {
  public:
    explicit DatabaseError(QString message) : Error(std::move(message), ErrorKind::Database) {}
};

class ZXRUNTIME_EXPORT OutOfMemoryError : public Error {
  public:
    OutOfMemoryError();

  protected:
    OutOfMemoryError(QString message, ErrorKind kind);
};

// The suite counts running out of resources as a kind of running out of
// memory; an empty message gives the default text.
class ZXRUNTIME_EXPORT OutOfResourcesError : public OutOfMemoryError {
  public:
    explicit OutOfResourcesError(QString message = {});
};

class ZXRUNTIME_EXPORT VariantError : public Error {
  public:
    explicit VariantError(QString message) : Error(std::move(message), ErrorKind::Variant) {}
};

}  // namespace zx
