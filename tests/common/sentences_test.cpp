/*
 * Checks the sentences the program speaks in Russian and English: results of a conversion,
 * questions and failures before it, and the reasons a media file was refused. Most expectations
 * are whole texts, compared exactly. One test instead walks through the Sentence enumeration and
 * compares the two languages by the numbered markers they contain. Calls that name no language are
 * expected to answer in Russian.
 */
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

// The text depends on the result for its wording and on the path style for the name: only
// convWriteError takes the name from the output path. The values 999 and -1, which are cast
// because they are no enumerators, read as success.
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

// These messages take no path style, as nothing is cut from the path: the directory, the Cyrillic
// letters and the blank all come back as given.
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

// The language is the last argument of both functions, and it changes the wording only: the result
// still names memo.wav without its directory, and the question still names its path.
TEST(ResultMessage, SpeaksEnglishWhenAsked) {
  Message message = ResultMessage(convNotWav, "/rec/memo.wav", "/rec/memo.tr", PathStyle::Posix, Language::English);
  EXPECT_EQ(message.text, "File memo.wav is not a WAV file.");
  EXPECT_EQ(OutputExistsMessage("a.tr", Language::English).text, "File a.tr already exists. Replace it?");
}

// The pieces a sentence names, as a set: "{0}", "{2}"...
std::set<std::string> Pieces(const std::string& sentence) {
  std::set<std::string> pieces;
  // Matches one digit between braces, so a marker with two digits, such as {10}, would go
  // unnoticed.
  const std::regex piece(R"(\{[0-9]\})");
  // The default-constructed iterator named end marks the end of the matches. Because they go into
  // a set, a translation may change the order of the pieces or repeat one.
  for (std::sregex_iterator i(sentence.begin(), sentence.end(), piece), end; i != end; ++i) pieces.insert(i->str());
  return pieces;
}

// Every sentence in both languages, each naming the same pieces, so that a
// translation can lose neither a path nor a number.
TEST(Sentences, EveryOneHasBothLanguagesWithTheSamePieces) {
  // The cast from a number relies on the sentences being numbered from 0 without gaps and on
  // PageLevelNumber being the last; one added after it would not be checked.
  for (int i = 0; i <= static_cast<int>(Sentence::PageLevelNumber); ++i) {
    SCOPED_TRACE(i);
    const Sentence sentence = static_cast<Sentence>(i);
    // No pieces are passed, so the comparison below depends on Say leaving the markers in the
    // text.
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
  // The second piece is itself the text {1}. It must appear as it is: text that has been put in is
  // not searched for markers again, so a file name or system message with braces cannot upset the
  // sentence.
  EXPECT_EQ(Say(Language::Russian, Sentence::CannotMakeDirectory, {"out", "{1}"}), "не удается создать каталог out: {1}");
}

// FFmpeg and libsoxr speak English only: their words follow an English
// sentence, and a Russian one stands whole without them.
TEST(MediaFailures, CarryTheLibrariesWordsInEnglishOnly) {
  // Builds a failure whose code is the same for every row, so that the differences in wording come
  // from the reason, the name, the detail and the step.
  auto failure = [](MediaReason reason, std::string name, std::string detail, int step = 0) {
    MediaFailure f;
    f.code = convDamaged;
    f.reason = reason;
    f.name = std::move(name);
    f.detail = std::move(detail);
    // Shown with one decimal: the damaged-data rows expect 12.3 s.
    f.at = 12.34;
    // The encoder row passes its EncoderStep here, and the step chooses the wording:
    // OpeningEncoder gives "opening the encoder". The other rows leave it at 0.
    f.numbers[0] = step;
    return f;
  };
  const std::string invalid = "Invalid data found when processing input";
  struct {
    MediaFailure failure;
    std::string english;
    std::string russian;
  } cases[] = {
      {failure(MediaReason::DamagedHeader, "QuickTime / MOV", invalid),
       "it looks like QuickTime / MOV, but its header cannot be read: " + invalid,
       "он похож на QuickTime / MOV, но его заголовок не читается"},
      {failure(MediaReason::DecoderRefused, "AAC", "Invalid argument"),
       "the AAC decoder refuses its audio stream: Invalid argument", "декодер AAC не принимает его звуковую дорожку"},
      {failure(MediaReason::DamagedData, "MP3", invalid), "the MP3 data is damaged at 12.3 s: " + invalid,
       "данные MP3 повреждены на 12.3 с"},
      {failure(MediaReason::ReadFailed, "", "Input/output error"), "reading it failed: Input/output error",
       "ошибка чтения"},
      {failure(MediaReason::EncoderFailed, "libmp3lame", "Invalid argument", static_cast<int>(EncoderStep::OpeningEncoder)),
       "opening the encoder libmp3lame failed: Invalid argument", "не удается открыть кодер libmp3lame"},
      {failure(MediaReason::HqFailed, "", "invalid io_spec"), "the high-quality rate converter failed: invalid io_spec",
       "ошибка высококачественного преобразователя частоты"},
      // Without words of the library's, the English sentence stands whole too.
      {failure(MediaReason::DamagedData, "FLAC", ""), "the FLAC data is damaged at 12.3 s", "данные FLAC повреждены на 12.3 с"},
      // The loader's words are the system's, in its language.
      {failure(MediaReason::ModuleMissing, "msgwav-media.dll", "Не найден указанный модуль."),
       "the other formats need msgwav-media.dll, which cannot be loaded: Не найден указанный модуль.",
       "для других форматов нужен msgwav-media.dll, но его не удается загрузить: Не найден указанный модуль."},
  };
  // Each failure is said in both languages. The detail ends the English text after a colon and is
  // absent from the Russian one, except for ModuleMissing, where both carry it. With an empty
  // detail the colon goes too, as in the FLAC row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Say(Language::English, c.failure), c.english);
    EXPECT_EQ(Say(Language::Russian, c.failure), c.russian);
  }
  // A default failure has nothing to report, so its sentence is empty.
  EXPECT_EQ(Say(Language::English, MediaFailure{}), "");
}

}  // namespace
