/*
 * Keeps the program's wording in Russian and English and builds finished sentences from it. A
 * caller passes a Language, a Sentence and the pieces to insert; Say takes the row from kTable by
 * the enum's value, and Fill puts the pieces in place of {0}, {1} and so on. The overload for
 * MediaFailure picks the sentence and its pieces by the failure's reason, and the message
 * functions pair a finished text with a MessageKind. The table is constant and no state is kept
 * between calls, so their order does not matter.
 */
#include "sentences.h"

#include <cmath>
#include <iterator>
#include <string>

namespace {

// One sentence in both languages. The same pieces are passed whichever language is chosen, so both
// texts must give {0}, {1} and so on the same meaning, though they may place them in a different
// order. A text without a full stop may get one from the code that uses it, as InUseMessage does,
// so adding or removing a stop here means looking at the users of the sentence.
struct Entry {
  // Not used in the lookup, which goes by position; EverySentenceOnceInOrder reads it to prove
  // that the position is right.
  Sentence sentence;
  // Pointers to literals keep the table constexpr. Say turns the chosen one into a string_view,
  // which ends at the first null character, so a text cannot contain one.
  const char* russian;
  const char* english;
};

// clang-format off
constexpr Entry kTable[] = {
    {Sentence::InputMissing, "Файл {0} не найден.", "File {0} not found."},
    {Sentence::OutputExists, "Файл {0} уже существует. Заменить?", "File {0} already exists. Replace it?"},
    {Sentence::CannotOpen, "Не удается открыть файл {0}.", "Cannot open file {0}."},
    {Sentence::SameFile, "Файл {0} указан и как исходный, и как конвертированный.",
     "File {0} is named both as the input and as the output."},
    {Sentence::ReadError, "Ошибка чтения из файла {0}.", "Error reading file {0}."},
    {Sentence::WriteError, "Ошибка записи в файл {0}.", "Error writing file {0}."},
    {Sentence::NotWav, "Файл {0} не является файлом WAV.", "File {0} is not a WAV file."},
    {Sentence::UnknownCodec, "Файл {0} сжат неизвестным кодеком.", "File {0} is compressed with an unknown codec."},
    {Sentence::Damaged, "Файл {0} поврежден.", "File {0} is damaged."},
    {Sentence::TooLarge, "Файл {0} слишком велик или его размер не удается определить.",
     "File {0} is too large, or its size cannot be found."},
    {Sentence::Done, "Преобразование выполнено.", "Conversion done."},
    {Sentence::DoneClipped,
     "Запись местами слишком громкая, и {0} % звука (отсчетов: {1}) искажено; отметьте «Выровнять громкость», "
     "и искажений не будет.",
     "The recording is too loud in places, and {0} % of the sound ({1} samples) is distorted; tick "
     "“Even out the loudness” and there will be none."},
    {Sentence::DoneClippedNoBox,
     "Запись местами слишком громкая, и {0} % звука (отсчетов: {1}) искажено; сделайте ее тише и преобразуйте снова.",
     "The recording is too loud in places, and {0} % of the sound ({1} samples) is distorted; make it quieter "
     "and convert it again."},

    {Sentence::AlreadyExists, "{0} уже существует; -f заменяет его", "{0} already exists; -f replaces it"},
    {Sentence::InUse, "{0} открыт в другой программе; закройте его там и повторите",
     "{0} is in use by another program; close it there and try again"},
    {Sentence::FolderMissing, "Папки {0} нет.", "The folder {0} does not exist."},
    {Sentence::FolderReadOnly, "Запись в папку {0} запрещена.", "The folder {0} cannot be written to."},
    {Sentence::StandardInput, "стандартный ввод", "standard input"},
    {Sentence::StandardOutput, "стандартный вывод", "standard output"},
    {Sentence::OutputTwice, "{0} — также выходной файл для {1}; преобразуйте один из них с -o",
     "{0} is also the output for {1}; convert one of them with -o"},
    {Sentence::OutputIsInput, "{0} — также входной файл этого запуска; не записан",
     "{0} is also an input of this run; not written"},
    {Sentence::CannotMakeDirectory, "не удается создать каталог {0}: {1}", "cannot make the directory {0}: {1}"},
    {Sentence::BatchOk, "{0} -> {1}: готово", "{0} -> {1}: ok"},
    {Sentence::BatchFailed, "{0} -> {1}: ошибка", "{0} -> {1}: failed"},

    {Sentence::EmptyFile, "файл пуст", "the file is empty"},
    {Sentence::NotMedia, "это не звуковой файл, который может прочитать FFmpeg", "not an audio file FFmpeg can read"},
    {Sentence::DamagedHeader, "он похож на {0}, но его заголовок не читается",
     "it looks like {0}, but its header cannot be read"},
    {Sentence::NoAudioStream, "в нем нет звуковой дорожки", "holds no audio stream"},
    {Sentence::UnknownAudioCodec, "его звук сжат кодеком, которого FFmpeg не знает",
     "its audio is in a codec FFmpeg does not know"},
    {Sentence::NoDecoder, "его звук в формате {0}, который этот FFmpeg не декодирует",
     "its audio is {0}, which this FFmpeg cannot decode"},
    {Sentence::DecoderRefused, "декодер {0} не принимает его звуковую дорожку",
     "the {0} decoder refuses its audio stream"},
    {Sentence::NoSound, "в его звуковой дорожке {0} нет звука", "its {0} audio stream holds no sound"},
    {Sentence::ChannelCount, "в его звуке {0} каналов, а msgwav читает от 1 до {1}",
     "its audio has {0} channels, and msgwav reads 1 to {1}"},
    {Sentence::SampleRate, "его частота дискретизации {0} Гц вне диапазона от {1} до {2} Гц, который читает msgwav",
     "its sampling rate of {0} Hz is outside the {1} to {2} Hz that msgwav reads"},
    {Sentence::RateChange, "его частота дискретизации меняется с {0} на {1} Гц на {2} с",
     "its sampling rate changes from {0} to {1} Hz at {2} s"},
    {Sentence::SampleLayout, "декодер выдает его отсчеты как {0}, а msgwav их так не читает",
     "the decoder gives its samples as {0}, which msgwav does not read"},
    {Sentence::TooLong, "он слишком длинный: больше 4294967295 кадров", "it is too long: more than 4294967295 frames"},
    {Sentence::DamagedData, "данные {0} повреждены на {1} с", "the {0} data is damaged at {1} s"},
    {Sentence::CutShort, "данные {0} кончаются на {1} с, раньше {2} с, указанных в заголовке: файл обрезан",
     "the {0} data ends at {1} s, before the {2} s its header states: the file is cut short"},
    {Sentence::ReadFailed, "ошибка чтения", "reading it failed"},
    {Sentence::GsmWavChannels, "в этом WAV с GSM 6.10 {0} каналов, а в таких файлах канал один",
     "this GSM 6.10 WAV file has {0} channels, where such files have one"},
    {Sentence::GsmWavRate, "частота этого WAV с GSM 6.10 {0} Гц, а у GSM 06.10 она 8000 Гц",
     "this GSM 6.10 WAV file's rate is {0} Hz, where GSM 06.10's is 8000 Hz"},
    {Sentence::GsmWavBlockAlign,
     "блоки этого WAV с GSM 6.10 по {0} байт, а GSM 6.10 в WAV пакует два кадра в 65 байт",
     "this GSM 6.10 WAV file's blocks are {0} bytes, where GSM 6.10 in WAV packs two frames in 65"},
    {Sentence::GsmWavBlockSamples,
     "по заголовку этого WAV с GSM 6.10 в блоке {0} отсчетов, а в блоке GSM 6.10 их 320",
     "this GSM 6.10 WAV file's header says a block holds {0} samples, where a GSM 6.10 block holds 320"},
    {Sentence::GsmWavCutBlock, "последний блок GSM 6.10 обрезан: в нем {0} из 65 байт",
     "its last GSM 6.10 block is cut short: {0} of its 65 bytes"},
    {Sentence::GsmBadFrame, "на {0} с кадр не GSM 06.10: он не начинается с 0xD",
     "the frame at {0} s is no GSM 06.10 frame: it does not begin with 0xD"},
    {Sentence::SettingUpOutputFailed, "не удается подготовить вывод", "setting up the output failed"},
    {Sentence::SettingUpContainerFailed, "не удается подготовить контейнер", "setting up the container failed"},
    {Sentence::FindingEncoderFailed, "не найден кодер {0}", "finding the encoder {0} failed"},
    {Sentence::SettingUpEncoderFailed, "не удается подготовить кодер {0}", "setting up the encoder {0} failed"},
    {Sentence::OpeningEncoderFailed, "не удается открыть кодер {0}", "opening the encoder {0} failed"},
    {Sentence::WritingHeaderFailed, "не удается записать заголовок", "writing the header failed"},
    {Sentence::EncodingFailed, "ошибка кодирования", "encoding failed"},
    {Sentence::WritingFailed, "ошибка записи", "writing failed"},
    {Sentence::CompletingFileFailed, "не удается завершить файл", "completing the file failed"},
    {Sentence::HqFailed, "ошибка высококачественного преобразователя частоты",
     "the high-quality rate converter failed"},
    {Sentence::ModuleMissing, "для других форматов нужен {0}, но его не удается загрузить: {1}",
     "the other formats need {0}, which cannot be loaded: {1}"},

    {Sentence::NameStdinKind, "укажите тип стандартного ввода с --from", "name the kind of standard input with --from"},
    {Sentence::CannotTellInputKind, "по имени {0} не понять, что это; укажите тип с --from",
     "cannot tell the kind of {0} from its name; name it with --from"},
    {Sentence::NameStdoutKind, "укажите тип стандартного вывода с --to", "name the kind of standard output with --to"},
    {Sentence::CannotTellOutputKind, "по имени {0} не понять, что это; укажите тип с --to",
     "cannot tell the kind of {0} from its name; name it with --to"},
    {Sentence::CannotConvertKinds,
     "нельзя преобразовать {0} из {1} в {2}: одна сторона должна быть файлом сообщения (tr, mb или тип "
     "телефонной системы), другая — wav или другим звуковым форматом",
     "cannot convert {0} from {1} to {2}: one side must be a message file (tr, mb or a telephone system's "
     "kind), the other wav or another audio format"},
    {Sentence::TelephoneOnlyToWav,
     "нельзя преобразовать {0} из {1} в {2}: файл телефонной системы преобразуется только в wav, а тот "
     "файл WAV можно преобразовать дальше",
     "cannot convert {0} from {1} to {2}: a telephone system's file converts to wav alone, and that WAV "
     "file can be converted on"},
    {Sentence::EveryFileIsAnInput, "с --to каждый ФАЙЛ входной; выходной укажите с -o",
     "with --to every FILE is an input; name an output with -o"},
    {Sentence::ChainOnlyTowardsDevice,
     "--hq, --normalize и --level работают только при преобразовании в tr, mb или формат телефонной системы",
     "--hq, --normalize and --level work on conversions towards tr, mb or a telephone system's format"},
    {Sentence::LevelNumber, "--level: {0} — не уровень в dBov; укажите число от -70 до 0, например -26",
     "--level: {0} is no level in dBov; give a number from -70 to 0, such as -26"},
    {Sentence::LevelOrNormalize, "--level и --normalize задают громкость каждый по-своему; укажите одно из них",
     "--level and --normalize each set the loudness their own way; give one of them"},
    {Sentence::LevelLowered, "{0}: уровень речи {1} dBov, ниже заданного, чтобы ничего не перегружалось",
     "{0}: the speech level is {1} dBov, below the one asked, so that nothing clips"},
    {Sentence::Clipped,
     "{0}: запись местами слишком громкая, и {1} % звука (отсчетов: {2}) искажено; --normalize выравнивает громкость",
     "{0}: the recording is too loud in places, and {1} % of the sound ({2} samples) is distorted; --normalize "
     "evens out the loudness"},
    {Sentence::StdinHasNoName, "у стандартного ввода нет имени, из которого сделать имя выходного файла; укажите его с -o",
     "standard input has no name to make an output's from; name it with -o"},
    {Sentence::DirectoryWithOutput, "-d указывает, куда класть предложенные выходные файлы; с -o он не сочетается",
     "-d names where proposed outputs go; it cannot go with -o"},
    {Sentence::OutputTakesOneInput, "-o ВЫХОД принимает ровно один ВХОД", "-o OUTPUT takes exactly one INPUT"},
    {Sentence::OutputNamesNoFile, "-o не называет файла", "-o names no file"},
    {Sentence::DirectoryGoesWithTo, "-d используется вместе с --to", "-d goes with --to"},
    {Sentence::GiveInputAndOutput, "укажите ВХОД и ВЫХОД или --to ТИП и входные файлы",
     "give INPUT and OUTPUT, or --to KIND and the inputs"},
    {Sentence::NoInput, "не указан ВХОД", "no INPUT given"},
    {Sentence::StdinAlone, "стандартный ввод преобразуется только сам по себе",
     "standard input can only be converted on its own"},
    {Sentence::StrictAlone, "--strict дает байты msgwav-gui и не сочетается с --hq, --normalize и --level",
     "--strict gives msgwav-gui's bytes; it cannot go with --hq, --normalize or --level"},
    {Sentence::NoHq, "этот msgwav собран без FFmpeg и libsoxr, и --hq в нем нет",
     "this msgwav is built without FFmpeg and libsoxr, so it has no --hq"},
    {Sentence::StrictWritesStandard, "--strict записывает только wav, tr и mb", "--strict writes only wav, tr and mb"},
    {Sentence::UnknownKind, "{0}: типа {1} msgwav не знает; он знает {2}", "{0}: msgwav knows no kind {1}; it knows {2}"},
    {Sentence::UnknownSystem, "--for: системы {0} msgwav не знает; он знает {1} (--for list — таблица)",
     "--for: msgwav knows no system {0}; it knows {1} (--for list shows the table)"},
    {Sentence::ForAlone, "--for сам выбирает типы файлов: без --to, --from и -o",
     "--for chooses the kinds itself: give it without --to, --from and -o"},
    {Sentence::SystemTakesBytes, "{0}: {1} принимает файлы до {2} МБ, а этот — {3} МБ; не записан",
     "{0}: {1} takes files of up to {2} MB, and this one is {3} MB; not written"},
    {Sentence::SystemTakesSeconds, "{0}: {1} принимает записи до {2} с, а эта длится {3} с; не записана",
     "{0}: {1} takes recordings of up to {2} s, and this one lasts {3} s; not written"},
    {Sentence::JobsNumber, "-j: N должно быть целым числом от 1, а не {0}",
     "-j: N must be a whole number from 1 up, not {0}"},
    {Sentence::UnknownArgument, "msgwav не знает {0}", "msgwav does not know {0}"},
    {Sentence::NeedsValue, "{0} требует значения", "{0} needs a value"},
    {Sentence::UnreadableCommandLine, "не удается разобрать командную строку: {0}", "the command line cannot be read: {0}"},
    {Sentence::UsageHint, "Справка: msgwav --help", "Run 'msgwav --help' for the usage."},

    {Sentence::HelpAbout,
     "msgwav преобразует голосовые сообщения между файлами WAV и файлами сообщений устройств TR62XX "
     "(.tr, 4-битный IMA ADPCM) и MB17X (.mb, 8-битный A-law), 8000 Гц.",
     "msgwav converts voice messages between WAV files and the message files of TR62XX "
     "(.tr, 4-bit IMA ADPCM) and MB17X (.mb, 8-bit A-law) devices, 8000 Hz."},
    {Sentence::HelpUsageHeading, "Использование:", "Usage:"},
    {Sentence::HelpUsage,
     "msgwav [ПАРАМЕТРЫ] ВХОД ВЫХОД\n"
     "msgwav [ПАРАМЕТРЫ] --to ТИП ВХОД -o ВЫХОД\n"
     "msgwav [ПАРАМЕТРЫ] --to ТИП [-d КАТАЛОГ] ВХОД...",
     "msgwav [OPTIONS] INPUT OUTPUT\n"
     "msgwav [OPTIONS] --to KIND INPUT -o OUTPUT\n"
     "msgwav [OPTIONS] --to KIND [-d DIR] INPUT..."},
    {Sentence::HelpNaming,
     "Без --to два ФАЙЛА — входной и выходной, и их расширения (.wav, .tr, .mb, .ulaw и другие, в любом регистре) говорят, "
     "что во что преобразовать. С --to каждый ФАЙЛ входной, а имя выходного предлагается так же, как в "
     "msgwav-gui: имя входного, сокращенное до 12 знаков, в каталоге входного или в КАТАЛОГЕ; -o вместо этого "
     "называет выходной файл единственного входного.",
     "Without --to, the two FILEs are the input and the output, and their extensions (.wav, .tr, .mb, .ulaw "
     "and the others, in any case) say what to convert. With --to, every FILE is an input and each output is named after it as "
     "msgwav-gui proposes: the base name cut to 12 characters, in the input's directory or in DIR; -o names "
     "the output of a single input instead."},
    {Sentence::HelpOtherFormats,
     "В устройство можно преобразовать любой звуковой файл: файл WAV, который принимает msgwav-gui, дает "
     "в точности его байты; всё остальное (24-битный, плавающий или расширенный WAV, AIFF, FLAC, MP3, "
     "Ogg Vorbis, Opus, M4A/AAC, AMR, WMA, звук видео) декодируется библиотеками FFmpeg по содержимому файла. "
     "Каналы смешиваются так же, как в WAV: два складываются, а не усредняются; больше двух суммируются и "
     "умножаются на 2/N. Из устройства можно получить .wav (16 бит, как у msgwav-gui), .mp3, .flac, .ogg, "
     ".opus или .m4a. \"-\" — стандартный ввод или, с -o, стандартный вывод; их типы берутся из --from и "
     "--to, а стандартного ввода — и из содержимого. Ход работы тогда выводится в стандартный поток ошибок.",
     "Towards a device, the input may be any audio file: a WAV file that msgwav-gui takes converts to its "
     "exact bytes; anything else (24-bit, float or extensible WAV, AIFF, FLAC, MP3, Ogg Vorbis, Opus, "
     "M4A/AAC, AMR, WMA, the sound of a video) is decoded with FFmpeg's libraries, its content deciding. "
     "Channels are mixed as the WAV path mixes them: two are added, not averaged; more are summed and "
     "scaled by 2/N. Off a device, the output may be .wav (16-bit, as msgwav-gui writes it), .mp3, .flac, "
     ".ogg, .opus or .m4a. \"-\" is standard input, or with -o standard output; their kinds come from "
     "--from and --to, or standard input's from its content. Progress then goes to standard error."},
    {Sentence::HelpTelephoneFormats,
     "Для подсказок телефонных систем msgwav пишет и читает телефонные типы --to, каждый в точности по "
     "эталону своего кодека; тип говорит и расширение, например .ulaw, .alaw, .g722, .vox или .sln16. "
     "Запись, уже имеющая частоту формата, попадает в кодер без изменений, остальные пересчитываются "
     "libsoxr. Такой файл сохраняет имя входного целиком и читается обратно в 16-битный WAV с частотой "
     "самого формата.",
     "For telephone systems' prompts, msgwav writes and reads the telephone kinds of --to, each exact to its "
     "codec's reference; an extension such as .ulaw, .alaw, .g722, .vox or .sln16 says the kind too. A "
     "recording already at the format's rate reaches the encoder unchanged; any other is resampled with "
     "libsoxr. Such a file keeps the input's whole name, and reads back into 16-bit WAV at the format's own "
     "rate."},
    {Sentence::HelpOptionsHeading, "Параметры:", "Options:"},
    {Sentence::HelpKindName, "ТИП", "KIND"},
    {Sentence::HelpDirectoryName, "КАТАЛОГ", "DIR"},
    {Sentence::HelpOutputName, "ВЫХОД", "OUTPUT"},
    {Sentence::HelpHelp, "Показать эту справку и выйти", "Print this help and exit"},
    {Sentence::HelpVersion, "Показать версию и выйти", "Print the version and exit"},
    {Sentence::HelpTo,
     "Тип выходных файлов: tr, mb, wav, mp3, flac, ogg, opus или m4a; для телефонных систем ulaw, alaw, g722, "
     "vox, vox6 (VOX в 6000 Гц), au, gsm, sln, sln12, sln16, sln24, sln32, sln44, sln48, sln96, sln192 и WAV, "
     "как они его берут: wav-ulaw, wav-alaw, wav-pcm, wav-pcm16, wav-pcm32, wav-pcm48, wav16, wav-gsm",
     "Kind of the outputs: tr, mb, wav, mp3, flac, ogg, opus or m4a; for telephone systems ulaw, alaw, g722, "
     "vox, vox6 (VOX at 6000 Hz), au, gsm, sln, sln12, sln16, sln24, sln32, sln44, sln48, sln96, sln192, and WAV "
     "as they take it: wav-ulaw, wav-alaw, wav-pcm, wav-pcm16, wav-pcm32, wav-pcm48, wav16, wav-gsm"},
    {Sentence::HelpToStandard, "Тип выходных файлов: tr, mb или wav", "Kind of the outputs: tr, mb or wav"},
    {Sentence::HelpFrom,
     "Тип входных файлов, где их имена его не говорят: tr, mb, тип телефонной системы или wav для звука",
     "Kind of the inputs, where their names don't say: tr, mb, a telephone system's kind, or wav for audio"},
    {Sentence::HelpFromStandard, "Тип входных файлов, где их имена его не говорят: tr, mb или wav для звука",
     "Kind of the inputs, where their names don't say: tr, mb, or wav for audio"},
    {Sentence::HelpOutput, "Выходной файл единственного ВХОДА вместо предложенного имени",
     "Output of the single INPUT, instead of the proposed name"},
    {Sentence::HelpDirectory, "Каталог для выходных файлов с предложенными именами, с --to; создается, если его нет",
     "Directory for the proposed outputs, with --to; made if missing"},
    {Sentence::HelpJobs, "Преобразовывать до N файлов сразу (по умолчанию по одному на ядро)",
     "Convert up to N files at once (default: one per core)"},
    {Sentence::HelpForce, "Заменять существующие выходные файлы", "Replace existing outputs"},
    {Sentence::HelpQuiet, "Ничего не выводить в стандартный вывод", "Print nothing on standard output"},
    {Sentence::HelpStrict,
     "Преобразовывать только то, что преобразует msgwav-gui (файлы WAV, TR62XX, MB17X), а остальное "
     "отклонять его сообщением",
     "Convert only what msgwav-gui converts (WAV, TR62XX, MB17X files), and refuse everything else with "
     "its message"},
    {Sentence::HelpHq,
     "В устройство — менять частоту очень качественным фильтром libsoxr вместо фильтра msgwav-gui: полоса "
     "до 3,4 кГц ровная, выше ничего не отражается в нее. Байты тогда отличаются от байтов msgwav-gui",
     "Towards a device, resample with libsoxr's very-high-quality filter instead of msgwav-gui's: the band "
     "up to 3.4 kHz kept flat, nothing above it folded back. The bytes then differ from msgwav-gui's"},
    {Sentence::HelpNormalize,
     "В устройство — поднять или опустить уровень так, чтобы самый громкий момент был на -1 dBFS (файл "
     "читается дважды). Байты тогда отличаются от байтов msgwav-gui",
     "Towards a device, raise or lower the level so that the loudest moment is at -1 dBFS (the input is "
     "read twice). The bytes then differ from msgwav-gui's"},
    {Sentence::HelpLevel,
     "Поднять или опустить уровень так, чтобы активный уровень речи (ITU-T P.56) был DB dBov; -26 — "
     "опорный уровень P.56. Где это перегрузило бы звук, уровень ниже, и msgwav об этом пишет",
     "Raise or lower the level so that the active speech level (ITU-T P.56) is DB dBov; -26 is P.56's "
     "reference level. Where that would clip, the level is lower, and msgwav says so"},
    {Sentence::HelpFor,
     "Файлы, которые берет телефонная система, рядом с каждым ВХОДОМ или в КАТАЛОГЕ; --for list — "
     "системы, их форматы и пределы",
     "The files a telephone system takes, beside each INPUT or in DIR; --for list shows the systems, their "
     "formats and limits"},
    {Sentence::HelpSystemName, "СИСТЕМА", "SYSTEM"},
    {Sentence::PresetListHeading, "Телефонные системы (--for СИСТЕМА):", "Telephone systems (--for SYSTEM):"},
    {Sentence::PresetUpToBytes, "до {0} МБ", "up to {0} MB"},
    {Sentence::PresetUpToSeconds, "до {0} с", "up to {0} s"},
    {Sentence::HelpExamplesHeading, "Примеры:", "Examples:"},
    {Sentence::HelpExamples,
     "msgwav greeting.wav greeting.tr\tWAV в TR62XX\n"
     "msgwav greeting.tr greeting.wav\tTR62XX в WAV\n"
     "msgwav greeting.wav greeting.mb\tWAV в MB17X\n"
     "msgwav greeting.mb greeting.wav\tMB17X в WAV\n"
     "msgwav --to mb -d out *.wav\tвсе файлы WAV в MB17X, в out/\n"
     "msgwav --to wav -j 4 *.tr *.mb\tвсе сообщения в WAV, по четыре сразу\n"
     "msgwav --from tr --to wav rec.bin -o rec.wav\t",
     "msgwav greeting.wav greeting.tr\tWAV to TR62XX\n"
     "msgwav greeting.tr greeting.wav\tTR62XX to WAV\n"
     "msgwav greeting.wav greeting.mb\tWAV to MB17X\n"
     "msgwav greeting.mb greeting.wav\tMB17X to WAV\n"
     "msgwav --to mb -d out *.wav\tevery WAV file to MB17X, into out/\n"
     "msgwav --to wav -j 4 *.tr *.mb\tevery message to WAV, four at a time\n"
     "msgwav --from tr --to wav rec.bin -o rec.wav\t"},
    {Sentence::HelpOtherExamples,
     "msgwav --hq memo.m4a greeting.mb\tголосовая заметка телефона в MB17X\n"
     "msgwav message.tr message.mp3\tсообщение из устройства в MP3\n"
     "msgwav --for asterisk welcome.m4a\tфайлы подсказки для Asterisk\n"
     "msgwav --level -26 menu.wav menu.ulaw\tµ-law на опорном уровне P.56\n"
     "ffmpeg -i talk.mkv -f wav - | msgwav --to tr - -o talk.tr\t",
     "msgwav --hq memo.m4a greeting.mb\ta phone's voice memo to MB17X\n"
     "msgwav message.tr message.mp3\ta message off the device to MP3\n"
     "msgwav --for asterisk welcome.m4a\ta prompt's files for Asterisk\n"
     "msgwav --level -26 menu.wav menu.ulaw\tµ-law at P.56's reference level\n"
     "ffmpeg -i talk.mkv -f wav - | msgwav --to tr - -o talk.tr\t"},
    {Sentence::HelpClosing,
     "Существующий выходной файл заменяется только с -f. Каждый выходной файл пишется во временный файл "
     "рядом с ним и переименовывается на место, когда готов. Код возврата: 0, если преобразованы все "
     "файлы, 1, если какой-то нет, 2 при ошибке в командной строке.",
     "An existing output is replaced only with -f. Each output is written to a temporary file beside it "
     "and renamed into place once complete. Exit status: 0 when every file converted, 1 when any failed, "
     "2 for a usage error."},

    {Sentence::PageSubtitle, "Голосовые сообщения устройств TR62XX и MB17X: из записи и обратно",
     "Voice messages of TR62XX and MB17X devices: from a recording and back"},
    {Sentence::PageNoScript, "msgwav работает только с включенным JavaScript.", "msgwav needs JavaScript."},
    {Sentence::PageModes, "Преобразование", "Conversion"},
    {Sentence::PageModeFromRecording, "Запись > {0}", "Recording > {0}"},
    {Sentence::InputWavCaption, "Исходный файл WAV:", "Source WAV file:"},
    {Sentence::InputDeviceCaption, "Файл для {0}:", "File for {0}:"},
    {Sentence::OutputDeviceCaption, "Конвертированный файл для {0}:", "Converted file for {0}:"},
    {Sentence::OutputWavCaption, "Конвертированный файл WAV:", "Converted WAV file:"},
    {Sentence::PageInputRecording, "Исходная запись:", "Source recording:"},
    {Sentence::PageOptions, "Настройки", "Settings"},
    {Sentence::PageHq, "Высокое качество", "High quality"},
    {Sentence::PageHqHint, "Голос звучит яснее, а высокие звуки, которые телефон не передает, не превращаются в свист.",
     "The voice sounds clearer, and high sounds that a telephone cannot carry do not turn into a whistle."},
    {Sentence::PageNormalize, "Выровнять громкость", "Even out the loudness"},
    {Sentence::PageNormalizeHint, "Запись станет настолько громкой, насколько можно без искажений.",
     "The recording is made as loud as it can be without distortion."},
    {Sentence::PageDownloadAtOnce, "Сразу скачивать результаты", "Download the results at once"},
    {Sentence::PageChoose, "Выбрать файлы…", "Choose files…"},
    {Sentence::PageDropHint, "или перетащите их сюда", "or drop them here"},
    {Sentence::PageConvert, "Преобразовать", "Convert"},
    {Sentence::PageResults, "Результат", "Results"},
    {Sentence::PageFileOf, "Файл {0} из {1}: {2}", "File {0} of {1}: {2}"},
    {Sentence::PageFile, "Файл {0}", "File {0}"},
    {Sentence::PageCancel, "Отмена", "Cancel"},
    {Sentence::PageCancelled, "Преобразование отменено.", "The conversion was cancelled."},
    {Sentence::PageDoneCount, "Готово: {0} из {1}.", "Done: {0} of {1}."},
    {Sentence::PageSave, "Сохранить {0}", "Save {0}"},
    {Sentence::PageListen, "Прослушать {0}", "Listen to {0}"},
    {Sentence::PagePlayer, "Прослушивание", "Listening"},
    {Sentence::PageNowPlaying, "Звучит: {0}", "Playing: {0}"},
    {Sentence::PageCannotPlay, "Браузер не может воспроизвести {0}.", "The browser cannot play {0}."},
    {Sentence::PageListenConverted, "Прослушать после преобразования для {0}", "Listen to it converted for {0}"},
    {Sentence::PageEngineFailed, "Не удалось запустить преобразователь в этом браузере.",
     "The converter could not be started in this browser."},
    {Sentence::PageEngineStopped, "Преобразователь остановился с ошибкой, файл {0} не преобразован.",
     "The converter stopped with an error; file {0} was not converted."},
    {Sentence::PageGreeting, "Приветствие с микрофона", "A greeting from the microphone"},
    {Sentence::PageGreetingHint, "Запишите, прослушайте и сделайте из записи файл для устройства.",
     "Record it, listen to it, then make the device's file of it."},
    {Sentence::PageListenGreeting, "Прослушать приветствие", "Listen to the greeting"},
    {Sentence::PageRecord, "Записать", "Record"},
    {Sentence::PageStop, "Остановить", "Stop"},
    {Sentence::PageLevel, "Уровень", "Level"},
    {Sentence::PageRecording, "Идет запись: {0} с", "Recording: {0} s"},
    {Sentence::PageRecorded, "Записано: {0} с", "Recorded: {0} s"},
    {Sentence::PageMake, "Сделать файл для {0}", "Make the file for {0}"},
    {Sentence::PageMicrophoneFailed, "Не удается записать звук с микрофона.", "Sound cannot be recorded from the microphone."},
    {Sentence::PageGreetingName, "Приветствие", "greeting"},
    {Sentence::PageModeToSystem, "Запись > телефонная система", "Recording > telephone system"},
    {Sentence::PageModeToFormat, "Запись > формат", "Recording > format"},
    {Sentence::PageModeFromFormat, "Формат телефонной системы > WAV", "Telephone system's format > WAV"},
    {Sentence::PageSystem, "Телефонная система", "Telephone system"},
    {Sentence::PageFormat, "Формат", "Format"},
    {Sentence::PageFormatChoice, "{0} (.{1}, {2} кГц)", "{0} (.{1}, {2} kHz)"},
    {Sentence::PageReadFormat, "Формат файлов", "Format of the files"},
    {Sentence::PageByExtension, "По расширению файла", "By the file's extension"},
    {Sentence::PageSystemGets, "{0} получит: {1}.", "{0} gets: {1}."},
    {Sentence::PageSystemZip, "ZIP-файл с папками {1}, в каждой — WAV своей частоты; распакуйте его в папку звуков {0}",
     "a ZIP file of the folders {1}, each with the WAV file at its rate; unpack it into {0}'s sounds folder"},
    {Sentence::PageInputFormat, "Файл телефонной системы:", "Telephone system's file:"},
    {Sentence::PageOutputSystem, "Файлы для {0}:", "Files for {0}:"},
    {Sentence::PageOutputFormat, "Конвертированный файл {0}:", "Converted {0} file:"},
    {Sentence::PageLevelSet, "Уровень речи, dBov", "Speech level, dBov"},
    {Sentence::PageLevelHint,
     "Насколько громко звучит речь. Обычно выбирают −26: так звучит большинство подсказок; ближе к 0 — громче.",
     "How loud the speech is. −26 is the usual choice, what most prompts are made at; nearer 0 is louder."},
    {Sentence::PageLevelNumber, "Уровень речи — число от {0} до {1}, например −26.",
     "The speech level is a number from {0} to {1}, such as −26."},
    {Sentence::PageClipped,
     "{0}: запись местами слишком громкая, и {1} % звука (отсчетов: {2}) искажено; отметьте «Выровнять "
     "громкость», и искажений не будет",
     "{0}: the recording is too loud in places, and {1} % of the sound ({2} samples) is distorted; tick “Even "
     "out the loudness” and there will be none"},
};
// clang-format on

constexpr bool EverySentenceOnceInOrder() {
  // Row i must carry the enumerator whose value is i. This one comparison catches a swapped pair,
  // a duplicate and a row left out in the middle: if row 5 held the sentence numbered 6, the check
  // would fail at i = 5.
  for (std::size_t i = 0; i < std::size(kTable); ++i)
    if (static_cast<std::size_t>(kTable[i].sentence) != i) return false;
  // Rows missing from the end would pass the loop, so the row count is compared with the last
  // sentence's value as well. The line names PageClipped as that last sentence: one added after it
  // in the enum has to be named here instead, so that the check keeps covering the end.
  return static_cast<std::size_t>(Sentence::PageClipped) + 1 == std::size(kTable);
}
// Evaluated at compile time, so a table out of step with the enum does not build. Say depends on
// this: it indexes kTable without a search, and a shifted row would show the wrong sentence.
static_assert(EverySentenceOnceInOrder(), "the table holds each Sentence once, in the enum's order");

// Copies the sentence and replaces each {digit} whose number has a piece. Pieces are chosen by
// number and not by place, so a text may use {1} before {0}, as PageSystemZip does in both
// languages. With "File {0} not found." and the piece a.wav, the opening brace is at index 5;
// a.wav is appended, i moves to 7, and the loop goes on with the space at 8.
std::string Fill(std::string_view sentence, std::initializer_list<std::string_view> pieces) {
  std::string filled;
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    const char c = sentence[i];
    // The length test comes first, so that sentence[i + 2] is not read past the end. pieces.size()
    // stands for "no placeholder here", being one more than the last valid number. A character
    // below '0' between the braces gives a negative difference, which the cast turns into a huge
    // value, so it counts as no placeholder too.
    const std::size_t piece = i + 2 < sentence.size() && c == '{' && sentence[i + 2] == '}'
                                  ? static_cast<std::size_t>(sentence[i + 1] - '0')
                                  : pieces.size();
    // A number without a piece goes to the else branch, and the placeholder stays in the text as
    // written: with a single piece, {1} prints as {1}.
    if (piece < pieces.size()) {
      // The piece goes straight into the result and is not scanned again, so a file named {1}.wav
      // is shown under its own name and pulls in no other piece.
      filled.append(pieces.begin()[piece]);
      // Together with the loop's own ++i this passes the three characters of the placeholder.
      i += 2;
    } else {
      // Copying single bytes is enough for UTF-8 text as well: the bytes of a longer character are
      // copied in order, and none of them can equal a brace.
      filled += c;
    }
  }
  return filled;
}

// Maps the number that a MediaFailure carries for an encoder failure to the sentence for that
// step. The array's order is the numbering: 0 is setting up the output, 4 opening the encoder, 8
// completing the file. A step inserted in the middle shifts the later ones, so the code that gives
// out the numbers has to change with it.
Sentence EncoderSentence(int step) {
  constexpr Sentence kSteps[] = {Sentence::SettingUpOutputFailed, Sentence::SettingUpContainerFailed,
                                 Sentence::FindingEncoderFailed,  Sentence::SettingUpEncoderFailed,
                                 Sentence::OpeningEncoderFailed,  Sentence::WritingHeaderFailed,
                                 Sentence::EncodingFailed,        Sentence::WritingFailed,
                                 Sentence::CompletingFileFailed};
  // A number outside 0 to 8 still gets a sentence, the general EncodingFailed, so the user is not
  // left without a reason. The lower bound is tested too because step is signed.
  return step >= 0 && step < static_cast<int>(std::size(kSteps)) ? kSteps[step] : Sentence::EncodingFailed;
}

// Shared by the messages that report one path and nothing else. The path goes in as {0}, and the
// caller decides whether that is the whole path or just the file name.
Message Failure(Sentence sentence, std::string_view path, Language language) {
  return {MessageKind::Failure, Say(language, sentence, {path})};
}

}  // namespace

// The one place here that takes a text out of kTable. The pieces are views, often of temporaries
// made in the caller's argument list; those live until the caller's full expression ends, and the
// result is a string of its own, so nothing in it refers back to them.
std::string Say(Language language, Sentence sentence, std::initializer_list<std::string_view> pieces) {
  // The index is not tested, so sentence must be a real enumerator; the static_assert above
  // guarantees a row for each one up to PageClipped.
  const Entry& entry = kTable[static_cast<std::size_t>(sentence)];
  // Russian is tested for by name and whatever else comes in reads as English. A third Language
  // would therefore show English until it has a column in Entry and a branch here.
  return Fill(language == Language::Russian ? entry.russian : entry.english, pieces);
}

// Writes a number with one decimal place, rounded to the nearest tenth: 12.34 gives 123 tenths and
// "12.3", and 5 gives "5.0". The text is built from integers, so the decimal point is a full stop
// in both languages and whatever the locale. No unit is added, since Share uses it for percentages
// and BeyondLimits for megabytes.
std::string Seconds(double seconds) {
  // Rounding comes before the split into whole and fraction, so a carry works out by itself: 9.96
  // becomes 100 tenths and reads "10.0".
  const long long tenths = std::llround(seconds * 10);
  // The sign is taken off before the division and written separately. In -0.5 the whole part is 0
  // and would lose the minus, and % on a negative number would give a negative digit. The sign is
  // read from the rounded value, so -0.04 gives "0.0" and not "-0.0".
  const long long whole = tenths < 0 ? -tenths : tenths;
  std::string text = tenths < 0 ? "-" : "";
  text.append(std::to_string(whole / 10)).append(".").append(std::to_string(whole % 10));
  return text;
}

// Gives part as a percentage of whole with one decimal place, without the percent sign, which the
// sentences supply. For 37 of 8000, 1000 * 37 / 8000 is 4.625, which rounds to 5 tenths and reads
// "0.5".
std::string Share(std::uint64_t part, std::uint64_t whole) {
  // Without samples there is nothing to divide by, so the share is given as zero before the
  // division is reached.
  if (whole == 0) return "0.0";
  // The factor is 1000 and not 100 because the result counts tenths of a percent. The product is a
  // double, so a large count cannot overflow a 64-bit integer on the way.
  const long long tenths = std::llround(1000.0 * static_cast<double>(part) / static_cast<double>(whole));
  // A share that rounds to zero without being zero: 1 of 8000 is 0.125 tenths. Printing "0.0"
  // would contradict the count of distorted samples in the same sentence.
  if (part > 0 && tenths == 0) return "<0.1";
  // Seconds multiplies by 10 and rounds again, which brings back the same whole number of tenths,
  // so the second rounding changes nothing.
  return Seconds(tenths / 10.0);
}

// Tells how much of a recording was clipped, from the two counters in result; its reason is not
// looked at. With 37 clipped samples out of 8000, the English text speaks of 0.5 % of the sound
// (37 samples).
std::string ClippedSentence(Language language, const MediaFailure& result, bool hasNormalizeBox) {
  // An empty string means that nothing was clipped, so a caller can test the text itself and needs
  // no look at the counter.
  if (result.clipped == 0) return {};
  // Both sentences take the same two pieces and differ in the advice. One tells the user to tick
  // the loudness box, which makes sense just where there is such a box; the other asks for a
  // quieter recording.
  return Say(language, hasNormalizeBox ? Sentence::DoneClipped : Sentence::DoneClippedNoBox,
             {Share(result.clipped, result.samples), std::to_string(result.clipped)});
}

// Puts a failure into words by its reason. The array numbers has no fixed layout: each case that
// reads it decides what its elements mean, and has to agree with the code that filled them. The
// texts begin without a capital and end without a full stop, so that they can follow other words.
// An empty result means there is nothing to say.
std::string Say(Language language, const MediaFailure& failure) {
  // A local string, so that the views made of it in the cases below stay valid through their
  // calls.
  const std::string name = failure.name;
  // Gives one of the failure's numbers as digits. The string is a temporary that lasts until the
  // end of the return statement using it, and by then Say has copied it into the result.
  auto number = [&failure](int i) { return std::to_string(failure.numbers[i]); };
  // A library's own words are English whatever the user's language: they
  // follow an English sentence, and a Russian one stands without them.
  auto withWords = [&](Sentence sentence, std::initializer_list<std::string_view> pieces) {
    std::string said = Say(language, sentence, pieces);
    // The words are added after the sentence and not through a placeholder, so that an empty
    // detail leaves no colon hanging at the end.
    if (language == Language::English && !failure.detail.empty()) said += ": " + failure.detail;
    return said;
  };
  // There is no default branch, so a compiler that checks switches over enums can point at a
  // reason without a case. A value that matches no case reaches the return at the end and gives an
  // empty string.
  switch (failure.reason) {
    case MediaReason::None:
      // No failure gives no text, so a result can be passed in without testing its reason first.
      return {};
    case MediaReason::EmptyFile:
      return Say(language, Sentence::EmptyFile);
    case MediaReason::NotMedia:
      return Say(language, Sentence::NotMedia);
    case MediaReason::DamagedHeader:
      // What name stands for changes from case to case: here it is the format that the file
      // resembles, further down a codec, a sample layout, an encoder or a module.
      return withWords(Sentence::DamagedHeader, {name});
    case MediaReason::NoAudioStream:
      return Say(language, Sentence::NoAudioStream);
    case MediaReason::NoDecoder:
      // An unknown codec has no name to show, so an empty name selects a sentence without a
      // placeholder. The other one would read "its audio is , which this FFmpeg cannot decode".
      return name.empty() ? Say(language, Sentence::UnknownAudioCodec)
                          : Say(language, Sentence::NoDecoder, {name});
    case MediaReason::DecoderRefused:
      return withWords(Sentence::DecoderRefused, {name});
    case MediaReason::NoSound:
      return Say(language, Sentence::NoSound, {name});
    case MediaReason::ChannelCount:
      // numbers holds the count found and then the highest one accepted; the lower bound of 1 is
      // written into the sentence itself. The values 12 and 8 read "its audio has 12 channels, and
      // msgwav reads 1 to 8".
      return Say(language, Sentence::ChannelCount, {number(0), number(1)});
    case MediaReason::SampleRate:
      // Three numbers are read here: the rate found, then the lowest and the highest one accepted.
      // Unlike the channel count, the lower bound is a piece too.
      return Say(language, Sentence::SampleRate, {number(0), number(1), number(2)});
    case MediaReason::RateChange:
      // The old rate, the new rate and the time of the change, which is in at and goes through
      // Seconds. The values 44100, 48000 and 12.34 read "changes from 44100 to 48000 Hz at 12.3
      // s".
      return Say(language, Sentence::RateChange, {number(0), number(1), Seconds(failure.at)});
    case MediaReason::SampleLayout:
      return Say(language, Sentence::SampleLayout, {name});
    case MediaReason::TooLong:
      return Say(language, Sentence::TooLong);
    case MediaReason::DamagedData:
      // The sentence says where the damage is; in English the library's words may follow it and
      // say what it is.
      return withWords(Sentence::DamagedData, {name, Seconds(failure.at)});
    case MediaReason::CutShort:
      // at is where the data ended, and stated is the length that the header gives; swapping them
      // would turn the sentence's meaning round. The values 3.2 and 10 read "ends at 3.2 s, before
      // the 10.0 s its header states".
      return Say(language, Sentence::CutShort, {name, Seconds(failure.at), Seconds(failure.stated)});
    case MediaReason::ReadFailed:
      return withWords(Sentence::ReadFailed, {});
    case MediaReason::GsmWavLayout: {
      // numbers[0] says which fault it is, by its place in this array: 0 the channels, 1 the rate,
      // 2 the block size, 3 the samples in a block, 4 a last block cut short. The order has to
      // match the code that sets the number.
      constexpr Sentence kFaults[] = {Sentence::GsmWavChannels, Sentence::GsmWavRate, Sentence::GsmWavBlockAlign,
                                      Sentence::GsmWavBlockSamples, Sentence::GsmWavCutBlock};
      const int fault = failure.numbers[0];
      // A fault number outside 0 to 4 gives an empty string, where EncoderSentence falls back to a
      // general sentence. The test must come before the array is indexed.
      if (fault < 0 || fault >= static_cast<int>(std::size(kFaults))) return {};
      // numbers[1] is the value found in the file, whatever the fault. Fault 1 with 16000 reads
      // "this GSM 6.10 WAV file's rate is 16000 Hz, where GSM 06.10's is 8000 Hz"; fault 4 with 33
      // says that the last block has 33 of its 65 bytes.
      return Say(language, kFaults[fault], {number(1)});
    }
    case MediaReason::GsmBadFrame:
      return Say(language, Sentence::GsmBadFrame, {Seconds(failure.at)});
    case MediaReason::EncoderFailed:
      // numbers[0] is the step that failed. The name is passed whatever the step, and a sentence
      // without {0} leaves it out: with the name flac, step 4 reads "opening the encoder flac
      // failed" and step 7 just "writing failed".
      return withWords(EncoderSentence(failure.numbers[0]), {name});
    case MediaReason::HqFailed:
      return withWords(Sentence::HqFailed, {});
    // The loader's words are the system's, which Windows gives in the user's language.
    case MediaReason::ModuleMissing:
      // detail is a piece of the sentence here and not an addition by withWords, so it shows in
      // Russian as well as in English.
      return Say(language, Sentence::ModuleMissing, {name, failure.detail});
  }
  return {};
}

Message InputMissingMessage(std::string_view inputPath, Language language) {
  return Failure(Sentence::InputMissing, inputPath, language);
}

Message OutputExistsMessage(std::string_view outputPath, Language language) {
  // A Question and not a Failure, which is why it does not go through the helper above. The text
  // has to stay one that yes or no answers.
  return {MessageKind::Question, Say(language, Sentence::OutputExists, {outputPath})};
}

// CannotCreateMessage and InUseMessage start from this message and append to its text, so the
// sentence must stay complete and keep its full stop.
Message CannotOpenMessage(std::string_view path, Language language) {
  return Failure(Sentence::CannotOpen, path, language);
}

Message SameFileMessage(std::string_view path, Language language) {
  return Failure(Sentence::SameFile, path, language);
}

// Says that an output cannot be opened and, where the folder is the cause, adds a second sentence
// that names the folder. Both sentences bring their own full stop, so a space is enough to join
// them.
Message CannotCreateMessage(std::string_view path, CreateFailure failure, Language language) {
  Message message = CannotOpenMessage(path, language);
  // A cause other than the two about the folder has nothing to add, so the plain message is
  // returned before the path is taken apart.
  if (failure != CreateFailure::FolderMissing && failure != CreateFailure::FolderReadOnly) return message;
  // The path is split by the system's own rules, with no style to pass in, whereas ResultMessage
  // lets its caller choose one.
  std::string folder = ExtractFilePath(path, kSystemPathStyle);
  // A bare file name has no folder part, and an empty piece would leave a gap in the sentence. For
  // new.tr in a read-only folder the text is "Cannot open file new.tr. The folder . cannot be
  // written to."
  if (folder.empty()) folder.assign(1, '.');  // the current folder
  // The test above has let just two causes through, so what is not FolderMissing is
  // FolderReadOnly. A further cause with a sentence of its own has to be added in both places.
  const Sentence why =
      failure == CreateFailure::FolderMissing ? Sentence::FolderMissing : Sentence::FolderReadOnly;
  message.text.append(" ").append(Say(language, why, {folder}));
  return message;
}

Message InUseMessage(std::string_view path, Language language) {
  Message message = CannotOpenMessage(path, language);
  // InUse has no full stop in the table, unlike the folder sentences, so it is added here. The
  // whole reads "Cannot open file a.tr. a.tr is in use by another program; close it there and try
  // again."
  message.text.append(" ").append(Say(language, Sentence::InUse, {path})).append(".");
  return message;
}

// Looks the result up in a small table and names the file that the failure concerns.
// convWriteError with in/a.wav and out/a.tr gives "Error writing file a.tr."; convReadError with
// the same paths names a.wav.
Message ResultMessage(ConvResult result, std::string_view inputPath, std::string_view outputPath,
                      PathStyle style, Language language) {
  struct Named {
    ConvResult result;
    Sentence sentence;
    bool output;  // names the output, not the input
  };
  // The results that have a failure text. A new failure code needs a row here, since a result not
  // found in the table falls through to Done and is shown as a success. Writing is the one failure
  // that concerns the output; the others are about the input.
  constexpr Named kResults[] = {
      {convReadError, Sentence::ReadError, false}, {convWriteError, Sentence::WriteError, true},
      {convNotWav, Sentence::NotWav, false},       {convUnknownCodec, Sentence::UnknownCodec, false},
      {convDamaged, Sentence::Damaged, false},     {convTooLarge, Sentence::TooLarge, false},
  };
  for (const Named& named : kResults) {
    if (named.result != result) continue;
    // The first match ends the search, so a result should have a single row. The style decides how
    // the path is split, and the folders are dropped from the name shown.
    return Failure(named.sentence, ExtractFileName(named.output ? outputPath : inputPath, style), language);
  }
  return {MessageKind::Success, Say(language, Sentence::Done)};
}
