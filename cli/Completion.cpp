/*
 * Completes the next word of a tavrion-cli command line from the option table of CliArgs.
 * CompletionWords replays the words already typed to find the command, count its operands and see
 * whether the last option still waits for a value. It then returns that value's words, or the
 * commands with the stand-alone options, or the diagram kinds, a file marker, or the command's
 * options.
 */
#include "Completion.h"

#include "CliArgs.h"

namespace {

// Choice options offer their words. File and Folder options give one marker word, CompleteFile or
// CompleteFolder, instead of names; text and switches give nothing.
QStringList valueWords(const CliOption& option)
{
    switch (option.value) {
    case OptionValue::Choice:
        return option.choices;
    case OptionValue::File:
        return {QString::fromLatin1(CompleteFile)};
    case OptionValue::Folder:
        return {QString::fromLatin1(CompleteFolder)};
    case OptionValue::None:
    case OptionValue::Text:
        break;
    }
    return {};
}

} // namespace

QStringList CompletionWords(const QStringList& before)
{
    QString command;
    int operands = 0; // words after the command that are no option: the diagram's kind, the .ged file, the report
    const CliOption* awaiting = nullptr;
    for (const QString& word : before) {
        if (awaiting) {
            // This word is the value of the previous option, so it counts neither as the command
            // nor as an operand.
            awaiting = nullptr;
        } else if (word.startsWith(QLatin1Char('-'))) {
            const CliOption* option = FindCliOption(word.section(QLatin1Char('='), 0, 0));
            // "--out=x" already carries its value and waits for nothing, while "--out" alone does.
            if (option && option->value != OptionValue::None && !word.contains(QLatin1Char('=')))
                awaiting = option;
        } else if (command.isEmpty()) {
            command = word;
        } else {
            ++operands;
        }
    }
    if (awaiting)
        return valueWords(*awaiting);
    QStringList words;
    if (command.isEmpty()) {
        words = CliCommands();
        for (const CliOption& o : CliOptions())
            if (o.commands.isEmpty() && o.name.startsWith(QLatin1String("--")))
                words << o.name;
        return words;
    }
    if (command == QLatin1String("diagram") && operands == 0)
        return CliDiagramKinds();
    // These commands take a file as their first operand, so the marker comes before their options.
    if ((command == QLatin1String("import") || command == QLatin1String("export") || command == QLatin1String("edevlet")
         || command == QLatin1String("share"))
        && operands == 0)
        words << QString::fromLatin1(CompleteFile);
    for (const CliOption& o : CliOptions())
        if (o.commands.contains(command))
            words << o.name;
    return words;
}
