/*
 * Builds the what() text of the file errors. The public FileError constructor writes "cannot
 * <operation> <path>" and adds the system's text when there is an error number. The subclasses
 * pass a fixed message of their own, with error number 0, through the protected constructor.
 */
#include "platform/file_error.h"

#include <cstring>

namespace platform {
namespace {

// With error number 0 the text ends at the path, as in "cannot read X", with no colon after it.
std::string Describe(const std::string& path, const std::string& operation, int error_number) {
  std::string text = "cannot " + operation + " " + path;
  if (error_number != 0) {
    text += ": ";
    text += std::strerror(error_number);
  }
  return text;
}

}  // namespace

// Passes path and operation as lvalues, so they are copied, not moved, and Describe still reads
// them whatever the order the arguments are evaluated in.
FileError::FileError(std::string path, std::string operation, int error_number)
    : FileError(path, operation, error_number, Describe(path, operation, error_number)) {}

FileError::FileError(std::string path, std::string operation, int error_number,
                     const std::string& message)
    : std::runtime_error(message),
      path_(std::move(path)),
      operation_(std::move(operation)),
      error_number_(error_number) {}

EndOfFileError::EndOfFileError(std::string path)
    : FileError(path, "read", 0, "unexpected end of file in " + path) {}

AmbiguousPathError::AmbiguousPathError(std::string path, const std::string& first,
                                       const std::string& second)
    : FileError(path, "resolve", 0,
                "the path " + path + " names both " + first + " and " + second +
                    " once letter case is ignored; rename one of them") {}

}  // namespace platform
