// Every sentence msgwav says to its user, in one table, Russian and English
// side by side (sentences.cpp). The window speaks Russian; the command line
// and the page speak their user's language. A sentence names its pieces as
// {0}, {1}...: a path, a number, another program's own words for an error.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "conversion.h"
#include "file_status.h"
#include "media_failure.h"
#include "paths.h"

enum class Language : std::uint8_t { Russian, English };

enum class Sentence : std::uint8_t {
  // The window's messages, whose Russian is the window's own words.
  InputMissing,  // {0}: the input as typed
  OutputExists,  // {0}: the output as typed
  CannotOpen,    // {0}: the path as typed
  SameFile,      // {0}: the output as typed
  ReadError,     // {0}: the input's file name
  WriteError,    // {0}: the output's file name
  NotWav,
  UnknownCodec,
  Damaged,
  TooLarge,
  Done,
  // After Done, where samples clipped; {0}: the share in percent, {1}: the count.
  DoneClipped,       // the window with its box "Выровнять громкость"
  DoneClippedNoBox,  // the window without the media module, and so without the box

  // What else a conversion of the command line meets.
  AlreadyExists,   // {0}: the output
  InUse,           // {0}: the file
  FolderMissing,   // {0}: the folder
  FolderReadOnly,  // {0}: the folder
  StandardInput,
  StandardOutput,
  OutputTwice,          // {0}: the output, {1}: the earlier job's input
  OutputIsInput,        // {0}: the output
  CannotMakeDirectory,  // {0}: the directory, {1}: the system's words
  BatchOk,              // {0}: the input, {1}: the output
  BatchFailed,

  // Why the media module stopped (media_failure.h); each follows a file's name.
  // FFmpeg's and libsoxr's own words, in English only, follow in English alone.
  EmptyFile,
  NotMedia,
  DamagedHeader,  // {0}: the format
  NoAudioStream,
  UnknownAudioCodec,
  NoDecoder,       // {0}: the codec
  DecoderRefused,  // {0}: the codec
  NoSound,         // {0}: the codec
  ChannelCount,    // {0}: the channels, {1}: the most read
  SampleRate,      // {0}: the rate, {1} and {2}: the least and the most read
  RateChange,      // {0}, {1}: the rates, {2}: seconds
  SampleLayout,    // {0}: the decoder's sample format
  TooLong,
  DamagedData,  // {0}: the codec or container, {1}: seconds
  CutShort,     // {0}: the codec, {1}: seconds, {2}: the seconds its header states
  ReadFailed,
  // What a GSM 6.10 WAV file has instead of what the format takes; {0}: what it has.
  GsmWavChannels,
  GsmWavRate,
  GsmWavBlockAlign,
  GsmWavBlockSamples,
  GsmWavCutBlock,
  GsmBadFrame,  // {0}: seconds
  // An encoder's failure, by its EncoderStep; {0}: the encoder.
  SettingUpOutputFailed,
  SettingUpContainerFailed,
  FindingEncoderFailed,
  SettingUpEncoderFailed,
  OpeningEncoderFailed,
  WritingHeaderFailed,
  EncodingFailed,
  WritingFailed,
  CompletingFileFailed,
  HqFailed,
  ModuleMissing,  // {0}: the module's path, {1}: the system's words

  // The command line that cannot be run as given.
  NameStdinKind,
  CannotTellInputKind,  // {0}: the file
  NameStdoutKind,
  CannotTellOutputKind,  // {0}: the file
  CannotConvertKinds,    // {0}: the input, {1} and {2}: the kinds
  TelephoneOnlyToWav,    // {0}: the input, {1} and {2}: the kinds
  EveryFileIsAnInput,
  ChainOnlyTowardsDevice,
  LevelNumber,  // {0}: what was given
  LevelOrNormalize,
  LevelLowered,  // {0}: the output, {1}: the level reached
  Clipped,       // {0}: the output, {1}: the share in percent, {2}: the count
  StdinHasNoName,
  DirectoryWithOutput,
  OutputTakesOneInput,
  OutputNamesNoFile,
  DirectoryGoesWithTo,
  GiveInputAndOutput,
  NoInput,
  StdinAlone,
  StrictAlone,
  NoHq,
  StrictWritesStandard,
  UnknownKind,    // {0}: the option, {1}: the kind given, {2}: the kinds known
  UnknownSystem,  // {0}: the system given, {1}: the systems known
  ForAlone,
  SystemTakesBytes,       // {0}: the output, {1}: the system, {2}, {3}: its limit and the output's megabytes
  SystemTakesSeconds,     // {0}: the output, {1}: the system, {2}, {3}: its limit and the output's seconds
  JobsNumber,             // {0}: what was given
  UnknownArgument,        // {0}: the arguments
  NeedsValue,             // {0}: the option
  UnreadableCommandLine,  // {0}: the parser's words
  UsageHint,

  // msgwav --help.
  HelpAbout,
  HelpUsageHeading,
  HelpUsage,  // the three forms, one a line
  HelpNaming,
  HelpOtherFormats,
  HelpTelephoneFormats,
  HelpOptionsHeading,
  HelpKindName,  // the names of the options' values, as the usage has them
  HelpDirectoryName,
  HelpOutputName,
  HelpHelp,
  HelpVersion,
  HelpTo,
  HelpToStandard,
  HelpFrom,
  HelpFromStandard,
  HelpOutput,
  HelpDirectory,
  HelpJobs,
  HelpForce,
  HelpQuiet,
  HelpStrict,
  HelpHq,
  HelpNormalize,
  HelpLevel,
  HelpFor,
  HelpSystemName,
  PresetListHeading,
  PresetUpToBytes,    // {0}: megabytes
  PresetUpToSeconds,  // {0}: seconds
  HelpExamplesHeading,
  HelpExamples,  // "command\twhat it does", one a line
  HelpOtherExamples,
  HelpClosing,

  // The page in the browser. The captions are the window's own words; the
  // page says its own where it takes any recording and the window a WAV file.
  PageSubtitle,
  PageNoScript,
  PageModes,
  PageModeFromRecording,  // {0}: the device
  InputWavCaption,        // the two files' labels: the window's, and the page's but this one
  InputDeviceCaption,     // {0}: the device
  OutputDeviceCaption,    // {0}: the device
  OutputWavCaption,
  PageInputRecording,
  PageOptions,
  PageHq,
  PageHqHint,
  PageNormalize,
  PageNormalizeHint,
  PageDownloadAtOnce,
  PageChoose,
  PageDropHint,
  PageConvert,
  PageResults,
  PageFileOf,  // {0}, {1}: its place and the count, {2}: the file
  PageFile,    // {0}: the file
  PageCancel,
  PageCancelled,
  PageDoneCount,  // {0}: those done, {1}: the count
  PageSave,       // {0}: the file
  PageListen,     // {0}: the file
  PagePlayer,
  PageNowPlaying,       // {0}: the file
  PageCannotPlay,       // {0}: the file
  PageListenConverted,  // {0}: the device
  PageEngineFailed,
  PageEngineStopped,  // {0}: the file
  PageGreeting,
  PageGreetingHint,
  PageListenGreeting,
  PageRecord,
  PageStop,
  PageLevel,
  PageRecording,  // {0}: seconds
  PageRecorded,   // {0}: seconds
  PageMake,       // {0}: the device
  PageMicrophoneFailed,
  PageGreetingName,
  // The page's telephone systems and formats.
  PageModeToSystem,
  PageModeToFormat,
  PageModeFromFormat,
  PageSystem,
  PageFormat,
  PageFormatChoice,  // {0}: the format, {1}: its extension, {2}: its rate in kHz
  PageReadFormat,
  PageByExtension,
  PageSystemGets,  // {0}: the system, {1}: its files
  PageSystemZip,   // {0}: the system, {1}: its folders
  PageInputFormat,
  PageOutputSystem,  // {0}: the system
  PageOutputFormat,  // {0}: the format
  PageLevelSet,
  PageLevelHint,
  PageLevelNumber,  // {0}, {1}: the lowest and the highest
  PageClipped,      // {0}: the output, {1}: the share in percent, {2}: the count
};

// The sentence, its pieces put in.
std::string Say(Language language, Sentence sentence, std::initializer_list<std::string_view> pieces = {});

// Why the media module stopped, as a clause to follow the file's name; empty
// where the failure has no reason beyond its code.
std::string Say(Language language, const MediaFailure& failure);

// "12.3", "-3.5": tenths (of a second, of a decibel), whatever the C locale's decimal point.
std::string Seconds(double seconds);

// `part` of `whole` in percent, in tenths as Seconds writes them; "<0.1"
// for a part that is there but would read as none.
std::string Share(std::uint64_t part, std::uint64_t whole);

// The sentence that follows the window's success where samples clipped,
// naming the box that prevents it where the window has one; empty where
// nothing clipped.
std::string ClippedSentence(Language language, const MediaFailure& result, bool hasNormalizeBox);

enum class MessageKind {
  Failure,   // an error box; the command line's standard error
  Success,   // an information box
  Question,  // a yes/no box; only Yes continues
};

struct Message {
  MessageKind kind;
  std::string text;
};

// The window's messages, in its Russian unless told. Those before a
// conversion name the path exactly as the user gave it.
Message InputMissingMessage(std::string_view inputPath, Language language = Language::Russian);
Message OutputExistsMessage(std::string_view outputPath, Language language = Language::Russian);
Message CannotOpenMessage(std::string_view path, Language language = Language::Russian);
Message SameFileMessage(std::string_view path, Language language = Language::Russian);
// The window's words for a file it cannot open, and then why: its folder is
// missing or read-only, or another program has it.
Message CannotCreateMessage(std::string_view path, CreateFailure failure,
                            Language language = Language::Russian);
Message InUseMessage(std::string_view path, Language language = Language::Russian);

// The outcome of a conversion. Failures name the file name part of the path
// concerned; a value without a text of its own reads as success.
Message ResultMessage(ConvResult result, std::string_view inputPath, std::string_view outputPath,
                      PathStyle style = kNativePathStyle, Language language = Language::Russian);
