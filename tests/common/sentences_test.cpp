#include "sentences.h"

#include <gtest/gtest.h>

#include <string>

#include <regex>
#include <set>

namespace {

struct ResultCase {
  ConvResult result;
  MessageKind kind;
  std::string text;
};

TEST(ResultMessage, NamesOnlyTheFileNamePartOfTheFileConcerned) {
  const ResultCase cases[] = {
      {convReadError, MessageKind::Failure, "Ошибка чтения из файла in.wav."},
      {convWriteError, MessageKind::Failure, "Ошибка записи в файл out.tr."},
      {convNotWav, MessageKind::Failure, "Файл in.wav не является файлом WAV."},
      {convUnknownCodec, MessageKind::Failure, "Файл in.wav сжат неизвестным кодеком."},
      {convDamaged, MessageKind::Failure, "Файл in.wav поврежден."},
      {convTooLarge, MessageKind::Failure, "Файл in.wav слишком велик или его размер не удается определить."},
      {convOk, MessageKind::Success, "Преобразование выполнено."},
      {static_cast<ConvResult>(999), MessageKind::Success, "Преобразование выполнено."},
      {static_cast<ConvResult>(-1), MessageKind::Success, "Преобразование выполнено."},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.result);
    Message posix = ResultMessage(c.result, "/home/u/Запись/in.wav", "../out/out.tr", PathStyle::Posix);
    EXPECT_EQ(posix.kind, c.kind);
    EXPECT_EQ(posix.text, c.text);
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
  for (const auto& c : cases) {
    EXPECT_EQ(c.message.kind, c.kind);
    EXPECT_EQ(c.message.text, c.text);
  }
}

TEST(ResultMessage, SpeaksEnglishWhenAsked) {
  Message message = ResultMessage(convNotWav, "/rec/memo.wav", "/rec/memo.tr", PathStyle::Posix, Language::English);
  EXPECT_EQ(message.text, "File memo.wav is not a WAV file.");
  EXPECT_EQ(OutputExistsMessage("a.tr", Language::English).text, "File a.tr already exists. Replace it?");
}

// The pieces a sentence names, as a set: "{0}", "{2}"...
std::set<std::string> Pieces(const std::string& sentence) {
  std::set<std::string> pieces;
  const std::regex piece(R"(\{[0-9]\})");
  for (std::sregex_iterator i(sentence.begin(), sentence.end(), piece), end; i != end; ++i) pieces.insert(i->str());
  return pieces;
}

// Every sentence in both languages, each naming the same pieces, so that a
// translation can lose neither a path nor a number.
TEST(Sentences, EveryOneHasBothLanguagesWithTheSamePieces) {
  for (int i = 0; i <= static_cast<int>(Sentence::PageGreetingName); ++i) {
    SCOPED_TRACE(i);
    const Sentence sentence = static_cast<Sentence>(i);
    const std::string russian = Say(Language::Russian, sentence);
    const std::string english = Say(Language::English, sentence);
    EXPECT_FALSE(russian.empty());
    EXPECT_FALSE(english.empty());
    EXPECT_EQ(Pieces(russian), Pieces(english));
  }
}

TEST(Sentences, PutTheirPiecesInWherever) {
  EXPECT_EQ(Say(Language::English, Sentence::OutputTwice, {"out.tr", "b.wav"}),
            "out.tr is also the output for b.wav; convert one of them with -o");
  EXPECT_EQ(Say(Language::Russian, Sentence::CannotMakeDirectory, {"out", "{1}"}), "не удается создать каталог out: {1}");
}

TEST(MediaFailures, AreToldInEitherLanguageWithTheirDetails) {
  MediaFailure damaged;
  damaged.code = convDamaged;
  damaged.reason = MediaReason::DamagedData;
  damaged.name = "MP3";
  damaged.at = 12.34;
  damaged.detail = "Invalid data found when processing input";
  EXPECT_EQ(Say(Language::English, damaged), "the MP3 data is damaged at 12.3 s: Invalid data found when processing input");
  EXPECT_EQ(Say(Language::Russian, damaged), "данные MP3 повреждены на 12.3 с: Invalid data found when processing input");

  MediaFailure encoder;
  encoder.code = convWriteError;
  encoder.reason = MediaReason::EncoderFailed;
  encoder.numbers[0] = static_cast<int>(EncoderStep::OpeningEncoder);
  encoder.name = "libmp3lame";
  encoder.detail = "Invalid argument";
  EXPECT_EQ(Say(Language::English, encoder), "opening the encoder libmp3lame failed: Invalid argument");

  EXPECT_EQ(Say(Language::English, MediaFailure{}), "");
}

}  // namespace
