/*
 * Builds the help text of every indexer-cli page as one string. HelpText picks the page by Command
 * value, and each page joins literal paragraphs with shared pieces: the exit-status paragraph that
 * ends every page, the DIR and PAT paragraph of the three builds, and the --jobs entry. JobsHelp
 * lays that entry out to the option column of the page it goes into. Only the program's page takes
 * input, the default profile path, and it also includes the program's version. Nothing here checks
 * the text against the behaviour it describes.
 */
#include "cli/help_text.h"

#include <iterator>
#include <string>

#include "shell/program_version.h"

namespace cli {
namespace {

// The statuses it names are those of ExitStatus: 0, 1, 2, 130 and 143. Every page appends this
// paragraph, so a change here shows on all of them.
constexpr std::string_view kExitStatus =
    "Exit status: 0 success; 1 the operation failed (a file error, a build or merge that did\n"
    "not complete, indexed nothing or left out source files it was asked for, a profile or\n"
    "index directory in use by another process, an index that cannot be read, an unsupported\n"
    "index file, a search that could not read a source file); 2 a usage error, a value the\n"
    "command's dialog refuses or a pattern of more words than --max-words allows; 130 or 143\n"
    "a build, merge, word list or dump stopped by Ctrl-C or SIGTERM.\n";

// The option --jobs of the builds, its text beginning at `column` as its neighbours' do.
std::string JobsHelp(std::size_t column) {
  // The lines are fragments of one sentence, wrapped by hand. Changing one may mean rewrapping its
  // neighbours to keep the page's width.
  static constexpr std::string_view kLines[] = {
      "scan N source files at once, and build N letter buckets at once,",
      "on threads of their own (default: the number of processors); as",
      "many files at once as memory allows: together they take about what",
      "the largest file alone takes. The index is the same, byte for",
      "byte, whatever N",
  };
  std::string text;
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    // Only the first line carries the option name; the others start blank, so all the text lines
    // up at `column`.
    std::string lead = i == 0 ? "  --jobs N" : "";
    // resize pads with spaces up to column, or cuts a longer lead. With column 20, "  --jobs N"
    // (10 characters) gets 10 spaces, matching the 20-character lead of "  --dir DIR         " on
    // the ej page.
    lead.resize(column, ' ');
    text += lead;
    text += kLines[i];
    text += '\n';
  }
  return text;
}

// Used by the three build pages, after their option list and before the exit status.
constexpr std::string_view kDirectories =
    "DIR is a directory in host form (/tmp/dic, samples/ej: relative to the current directory)\n"
    "or Windows form (C:\\tmp\\dic\\; drive C: is the root). It is stored in the profile as an\n"
    "absolute Windows path with a trailing backslash. PAT is a file name or a pattern with * and\n"
    "? (letter case ignored; *.* matches every name), in UTF-8. Options not given keep the value\n"
    "the profile holds; an empty value ('') empties the box.\n";

// The page is built in pieces because the default profile path and the version are known only at
// run time.
std::string ProgramHelp(std::string_view default_profile) {
  std::string text =
      "Usage: indexer-cli [--profile FILE] [--quiet] COMMAND [OPTIONS]\n"
      "\n"
      "Builds and tries word indexes over Shift-JIS (code page 932) dictionaries; each command\n"
      "is a menu command of the indexer program.\n"
      "\n"
      "Commands:\n"
      "  build ej       English-Japanese build: FENG dictionaries, then a bilingual corpus\n"
      "  build je       Japanese-English build\n"
      "  build generic  generic build: every word of any text files\n"
      "  merge          consolidate the partial index files left in the English-Japanese\n"
      "                 index directory into the current index\n"
      "  wordlist       write the word list (wordlist.qvx) of the current index\n"
      "  dump           write the English-Japanese index as text (DUMP.* files)\n"
      "  search         search the index: words, patterns, kinds of entry, several words\n"
      "                 on one line, counts, JSON; one word alone is the test search\n"
      "\n"
      "Options:\n"
      "  --profile FILE  the application profile (a host path); default:\n"
      "                  ";
  // The path is inserted as given, on its own line under the entry's text, with no wrapping, so a
  // long path runs past the page's width.
  text += default_profile;
  text +=
      "\n"
      "                  ($XDG_CONFIG_HOME/indexer/INDEXER.INI, else ~/.config/indexer/)\n"
      "  --quiet         no progress line (none is drawn when stderr is not a terminal)\n"
      "  -h, --help      this help; 'indexer-cli COMMAND --help' for a command's\n"
      "  --version       the version of indexer-cli (";
  // The version appears inside the parentheses of the --version entry.
  text += shell::ProgramVersion();
  text +=
      ")\n"
      "\n"
      "Messages go to stderr in UTF-8, one line each; search results to stdout.\n"
      "\n";
  text += kExitStatus;
  return text;
}

// The option entries of this page start their text at column 20, which JobsHelp(20) matches.
std::string EnglishJapaneseHelp() {
  std::string text =
      "Usage: indexer-cli [--profile FILE] [--quiet] build ej [--dir DIR] [--general PAT]\n"
      "         [--tech PAT] [--proper PAT] [--abbrev PAT] [--supplement PAT]\n"
      "         [--bilingual PAT] [--index-dir DIR] [--jobs N]\n"
      "\n"
      "English-Japanese build, as the menu command with its dialog: the boxes are loaded from\n"
      "the profile (section FENGDIC; a first run shows FENG5*.* and the current directory),\n"
      "the options given change their boxes, OK saves them (and Current/IndexDir), and the\n"
      "build runs: the dictionary files (the head of each entry), then the bilingual corpus\n"
      "(the text after \" : \"), at most 200 files, consolidated into the letter index files\n"
      "of the index directory.\n"
      "It ends with \"Finished!\" on stderr.\n"
      "\n"
      "  --dir DIR         dictionary directory: every file of the build is in it\n"
      "  --general PAT     general vocabulary (listed even when empty)\n"
      "  --tech PAT        technical terms\n"
      "  --proper PAT      proper nouns\n"
      "  --abbrev PAT      abbreviations\n"
      "  --supplement PAT  supplement\n"
      "  --bilingual PAT   bilingual corpus\n"
      "  --index-dir DIR   index directory; it must exist\n";
  // The --jobs entry goes after --index-dir, the last option of the literal text above.
  text += JobsHelp(20);
  text += "\n";
  text += kDirectories;
  text += "\n";
  text += kExitStatus;
  return text;
}

// One page serves both je and generic. `generic` chooses the usage line, the one-line description
// and the profile section name, and the rest is shared. Its option text starts at column 19, which
// JobsHelp(19) matches.
std::string FileSelectionHelp(bool generic) {
  std::string text = generic ? "Usage: indexer-cli [--profile FILE] [--quiet] build generic"
                             : "Usage: indexer-cli [--profile FILE] [--quiet] build je";
  // Continues the usage line begun above, so both kinds list the same options.
  text += " [--dir DIR] [--files PAT]\n         [--index-dir DIR] [--jobs N]\n\n";
  text += generic ? "Generic build: every word of every line of the files, entry type 0.\n"
                  : "Japanese-English build: the glosses after \" : \" of each line, field by\n"
                    "field (split at the mark ●), entry type 4.\n";
  text +=
      "\n"
      "As the menu command with its dialog: the boxes are loaded from the profile (section\n";
  // The profile section whose boxes the dialog loads, named in the middle of the sentence.
  text += generic ? "Generic" : "Japanese-English";
  text +=
      "; empty on a first run), the options given change their boxes, and OK checks\n"
      "that none is empty (else the dialog's message and exit status 2), saves them (and\n"
      "Current/IndexDir) and runs the build (at most 200 files). It ends with \"Finished!\".\n"
      "\n"
      "  --dir DIR        dictionary directory\n"
      "  --files PAT      the source files\n"
      "  --index-dir DIR  index directory; it must exist\n";
  text += JobsHelp(19);
  text += "\n";
  text += kDirectories;
  text += "\n";
  text += kExitStatus;
  return text;
}

// The --jobs entry here is its own shorter text, naming only the letter buckets, not the JobsHelp
// paragraph of the builds.
std::string MergeHelp() {
  std::string text =
      "Usage: indexer-cli [--profile FILE] merge [--jobs N]\n"
      "\n"
      "Consolidates every partial index file (IDX_TEST.*) left in the English-Japanese index\n"
      "directory (FENGDIC/IndexDir) into the letter index files and word list of the current\n"
      "index directory (Current/IndexDir), and deletes them, as a build does at its end.\n"
      "Prints \"マージ完了!!\" (exit status 0), or, when there is nothing to merge,\n"
      "\"マージに失敗しました(;_;)\" (exit status 1). Partial files that a consolidation killed\n"
      "while it deleted them had already put into the index are deleted, not merged again.\n"
      "\n"
      "  --jobs N  build N letter buckets at once (default: the number of processors)\n"
      "\n";
  text += kExitStatus;
  return text;
}

// The shortest kind of page: usage, what is written, and the messages and exit status that follow.
std::string WordListHelp() {
  std::string text =
      "Usage: indexer-cli [--profile FILE] wordlist\n"
      "\n"
      "Writes wordlist.qvx, every word of the current index (Current/IndexDir) once, for\n"
      "searches without a whole word. Prints \"終了しました\"; when the file could not be\n"
      "written, an error follows and the exit status is 1.\n"
      "\n";
  text += kExitStatus;
  return text;
}

// The DUMP file names listed here are part of the page's literal text.
std::string DumpHelp() {
  std::string text =
      "Usage: indexer-cli [--profile FILE] dump\n"
      "\n"
      "Writes each letter index file of the English-Japanese index directory (FENGDIC/IndexDir)\n"
      "as text beside it: DUMP._, DUMP.A to DUMP.Z, DUMP.#, in code page 932 with CR LF; for\n"
      "each word the source files (by the profile's FileID table) and its line numbers.\n"
      "Says nothing when it succeeds.\n"
      "\n";
  text += kExitStatus;
  return text;
}

// The longest page: the test search, the search command's patterns and words, then one entry per
// option, most ending with an example. The exclusions listed near the end are the pairs that
// CheckSearchOptions in command_line.cpp refuses: --json with --raw or --tag, --count with --tag,
// and --list-words with --count, --tag or --type.
std::string SearchHelp() {
  std::string text =
      "Usage: indexer-cli [--profile FILE] search [--tag] [--raw] [--type KIND[,KIND]]\n"
      "         [--count | --json | --list-words] [--max-words N] [--] KEYWORD...\n"
      "\n"
      "Searches the current index (Current/IndexDir: the most recent build's) and writes on\n"
      "stdout the source line of each occurrence, from the place the word was indexed.\n"
      "Letter case is ignored.\n"
      "\n"
      "One KEYWORD without * or ? and no option but --tag and --raw is the test search, as\n"
      "before: the keyword is checked as the test search dialog checks it (it must not begin\n"
      "with white space, must hold no double-byte character and must be one word, else the\n"
      "dialog's message and exit status 2; one trailing white-space character is dropped),\n"
      "and its lines are listed in index order.\n"
      "\n"
      "Any other search is the search command (the window's 検索), whose keywords may be:\n"
      "  patterns  * stands for any characters, ? for one (a double-byte character is one):\n"
      "            appl* *tion a?ple *ment* 3.? ; matched against the index's word list\n"
      "            (wordlist.qvx), then each word is looked up; words in word-list order,\n"
      "            each word's lines in index order\n"
      "  words     several keywords (or one with spaces) list the lines that hold all of\n"
      "            them, each line once, in source order: search apple red\n"
      "Double-byte keywords are taken as they are: search りんご\n"
      "\n"
      "  --tag           tag form: each line begins with the source path and the line number,\n"
      "                  as C:\\DIC\\FENG5A.TXT(     42). Without --tag the lines are plain.\n"
      "                  Either way, when lines are listed, the dialog's tag-form box is\n"
      "                  saved in the profile (Option/TagForm), as its OK saves it.\n"
      "                  search --tag apple\n"
      "  --raw           the lines exactly as the program's File Save writes them: code page\n"
      "                  932 bytes, CR LF (also for --count and --list-words). Without --raw:\n"
      "                  UTF-8, LF: search --raw apple > lines.txt\n"
      "  --type KIND     keep only occurrences of these kinds of entry (several: repeat the\n"
      "                  option or separate with commas): general (head words of\n"
      "                  English-Japanese entries, words of generic files), star (lines that\n"
      "                  begin with \"* \"), bilingual (bilingual corpus text after \" : \"),\n"
      "                  japanese-english (glosses after \" : \"); default: every kind.\n"
      "                  search --type general,star apple\n"
      "  --count         the number of lines of each word, \"WORD<TAB>N\", from the index alone\n"
      "                  (no source file is read); a keyword without * or ? always gets its\n"
      "                  line (0 when not found); with several keywords one line, the keywords\n"
      "                  and the number of lines holding all of them: search --count 'appl*'\n"
      "  --json          one JSON object per line (UTF-8): {\"word\", \"words\" (with several\n"
      "                  keywords), \"path\" (host form), \"stored_path\" (as in the profile),\n"
      "                  \"file_id\", \"line\", \"offset\", \"type\" (0, 2, 3, 4), \"text\"};\n"
      "                  with --count {\"word\", \"lines\"}; with --list-words {\"keyword\",\n"
      "                  \"word\"}. Bytes that are no character become ? (code page 932\n"
      "                  text) or U+FFFD (host paths): search --json 'appl*'\n"
      "  --list-words    only the words each pattern matches, one a line, not looked up:\n"
      "                  search --list-words '*tion'\n"
      "  --max-words N   refuse a pattern that matches more than N words, saying how many it\n"
      "                  matched (exit status 2); 0: no limit; default 1000.\n"
      "                  search --max-words 0 --count '*'\n"
      "\n"
      "A keyword that begins with '-' is given after --. Quote patterns so that the shell leaves\n"
      "* and ? alone. --json goes with neither --raw nor --tag; --count not with --tag;\n"
      "--list-words with none of --count, --tag, --type.\n"
      "\n"
      "A word that is not indexed lists nothing, with exit status 0; an index directory that\n"
      "does not exist or cannot be read is a failure. A word list that is missing, older than\n"
      "the index or damaged is not used: a warning says so and the words are read from the\n"
      "letter index files (slower; 'indexer-cli wordlist' writes it again). While another\n"
      "process builds, merges, writes the word list or dumps through the same profile or in\n"
      "the index directory, the search waits for it, up to 5 seconds, then fails.\n"
      "\n";
  text += kExitStatus;
  return text;
}

}  // namespace

// Each Command has its own page. kNone, which is also the command after "build --help", gets the
// program's page.
std::string HelpText(Command command, std::string_view default_profile) {
  switch (command) {
    case Command::kNone:
      return ProgramHelp(default_profile);
    case Command::kBuildEnglishJapanese:
      return EnglishJapaneseHelp();
    case Command::kBuildJapaneseEnglish:
      return FileSelectionHelp(false);
    case Command::kBuildGeneric:
      return FileSelectionHelp(true);
    case Command::kMerge:
      return MergeHelp();
    case Command::kWordList:
      return WordListHelp();
    case Command::kDump:
      return DumpHelp();
    case Command::kSearch:
      return SearchHelp();
  }
  // Reached only for a value outside the enumerators, which then gets the program's page.
  return ProgramHelp(default_profile);
}

}  // namespace cli
