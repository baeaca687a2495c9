/*
 * WordCount.c: counts the lines, words and bytes of the files it is given,
 * or of its standard input when it is given none.
 *
 * Try the editor on it: Ctrl+F finds, F3 finds again, Ctrl+G goes to a line,
 * Ctrl+Shift+1 sets bookmark 1 and Ctrl+1 returns to it. The search panel
 * on the right lists every line that holds what you type into it.
 */
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#define BUFFER_SIZE 4096

struct counts {
    unsigned long lines;
    unsigned long words;
    unsigned long bytes;
};

/* Adds what the stream holds to the counts; a word is a run of non-blank bytes. */
static void count_stream(FILE *stream, struct counts *total)
{
    char buffer[BUFFER_SIZE];
    size_t read;
    int in_word = 0;

    while ((read = fread(buffer, 1, sizeof buffer, stream)) > 0) {
        for (size_t i = 0; i < read; ++i) {
            const unsigned char c = (unsigned char)buffer[i];
            if (c == '\n')
                total->lines++;
            if (isspace(c)) {
                in_word = 0;
            } else if (!in_word) {
                in_word = 1;
                total->words++;
            }
        }
        total->bytes += read;
    }
}

static void print_counts(const struct counts *c, const char *name)
{
    printf("%7lu %7lu %7lu %s\n", c->lines, c->words, c->bytes, name);
}

int main(int argc, char **argv)
{
    struct counts all = {0, 0, 0};
    int failed = 0;

    if (argc < 2) {
        count_stream(stdin, &all);
        print_counts(&all, "");
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        struct counts one = {0, 0, 0};
        FILE *file = fopen(argv[i], "rb");
        if (file == NULL) {
            fprintf(stderr, "wordcount: cannot open %s\n", argv[i]);
            failed = 1;
            continue;
        }
        count_stream(file, &one);
        fclose(file);
        print_counts(&one, argv[i]);
        all.lines += one.lines;
        all.words += one.words;
        all.bytes += one.bytes;
    }
    if (argc > 2)
        print_counts(&all, "total");
    return failed ? 1 : 0x0;
}
