/*
 * Builds the Russian texts shown to the user, each with its kind. Failure sets a path between two
 * pieces of text; the messages with fixed wording call it directly, while ResultMessage first
 * looks the result up in a table for the pieces and for which of the two paths to name.
 */
#include "messages.h"

#include <utility>

#include "convert.h"

namespace {

enum class Names { Input, Output };

struct ResultText {
  int result;
  const char* before;
  const char* after;
  Names names;
};

// A result without a row counts as success in ResultMessage, so a new failure code needs a row
// here.
constexpr ResultText kResultTexts[] = {
    {convReadError, "Ошибка чтения из файла ", ".", Names::Input},
    {convWriteError, "Ошибка записи в файл ", ".", Names::Output},
    {convNotWav, "Файл ", " не является файлом WAV.", Names::Input},
    {convUnknownCodec, "Файл ", " сжат неизвестным кодеком.", Names::Input},
    {convDamaged, "Файл ", " поврежден.", Names::Input},
    {convTooLarge, "Файл ", " слишком велик или его размер не удается определить.", Names::Input},
};

constexpr const char* kSuccessText = "Преобразование выполнено.";

Message Failure(std::string_view before, std::string_view path, std::string_view after) {
  std::string text(before);
  text.append(path).append(after);
  return {MessageKind::Failure, std::move(text)};
}

}  // namespace

Message InputMissingMessage(std::string_view inputPath) {
  return Failure("Файл ", inputPath, " не найден.");
}

Message OutputExistsMessage(std::string_view outputPath) {
  Message m = Failure("Файл ", outputPath, " уже существует. Заменить?");
  // Failure supplies the wording only; the kind is changed because this text asks.
  m.kind = MessageKind::Question;
  return m;
}

Message CannotOpenMessage(std::string_view path) {
  return Failure("Не удается открыть файл ", path, ".");
}

Message SameFileMessage(std::string_view path) {
  return Failure("Файл ", path, " указан и как исходный, и как конвертированный.");
}

Message ResultMessage(int result, std::string_view inputPath, std::string_view outputPath,
                      PathStyle style) {
  for (const ResultText& t : kResultTexts) {
    if (t.result != result) continue;
    std::string_view path = t.names == Names::Input ? inputPath : outputPath;
    // Just the file name is shown here, while the other messages give the path as passed.
    return Failure(t.before, ExtractFileName(path, style), t.after);
  }
  return {MessageKind::Success, kSuccessText};
}
