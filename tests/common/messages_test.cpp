/*
 * Checks the kind and the exact Russian text of the messages shown before and after a conversion.
 * Results are reported with the bare file name, taken from the path by the given style, while the
 * messages that precede a conversion repeat the path in full.
 */
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

#include "convert.h"

namespace {

struct ResultCase {
  int result;
  MessageKind kind;
  std::string text;
};

// A write error names the output and the other failures name the input. Numbers outside the known
// results, here 999 and -1, give the same success message as convOk.
TEST(ResultMessage, NamesOnlyTheFileNamePartOfTheFileConcerned) {
  const ResultCase cases[] = {
      {convReadError, MessageKind::Failure, "Ошибка чтения из файла in.wav."},
      {convWriteError, MessageKind::Failure, "Ошибка записи в файл out.tr."},
      {convNotWav, MessageKind::Failure, "Файл in.wav не является файлом WAV."},
      {convUnknownCodec, MessageKind::Failure, "Файл in.wav сжат неизвестным кодеком."},
      {convDamaged, MessageKind::Failure, "Файл in.wav поврежден."},
      {convTooLarge, MessageKind::Failure, "Файл in.wav слишком велик или его размер не удается определить."},
      {convOk, MessageKind::Success, "Преобразование выполнено."},
      {999, MessageKind::Success, "Преобразование выполнено."},
      {-1, MessageKind::Success, "Преобразование выполнено."},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.result);
    Message posix = ResultMessage(c.result, "/home/u/Запись/in.wav", "../out/out.tr", PathStyle::Posix);
    EXPECT_EQ(posix.kind, c.kind);
    EXPECT_EQ(posix.text, c.text);
    // The Windows paths must lead to the same text: the directory goes at the backslash, and D:
    // goes at the colon.
    Message windows = ResultMessage(c.result, "C:\\Запись\\in.wav", "D:out.tr", PathStyle::Windows);
    EXPECT_EQ(windows.text, c.text);
  }
}

TEST(MessagesBeforeConversion, NameTheWholePathAsGiven) {
  const std::string path = "../Запись/msg 1.wav";
  struct {
    Message message;
    MessageKind kind;
    std::string text;
  } cases[] = {
      {InputMissingMessage(path), MessageKind::Failure, "Файл ../Запись/msg 1.wav не найден."},
      {OutputExistsMessage(path), MessageKind::Question,
       "Файл ../Запись/msg 1.wav уже существует. Заменить?"},
      {CannotOpenMessage(path), MessageKind::Failure, "Не удается открыть файл ../Запись/msg 1.wav."},
      {SameFileMessage(path), MessageKind::Failure,
       "Файл ../Запись/msg 1.wav указан и как исходный, и как конвертированный."},
  };
  // Replacing an existing file is the one message here that asks; the other three report a
  // failure.
  for (const auto& c : cases) {
    EXPECT_EQ(c.message.kind, c.kind);
    EXPECT_EQ(c.message.text, c.text);
  }
}

}  // namespace
