/*
** A small ring buffer. Sizes are powers of two.
*/
#include <stdio.h>
#include "ring.h"
#define RING_SIZE  (1u << 10)   /* bytes */
#define RING_MASK(n) \
        ((n) - 1)               // wraps the index

typedef unsigned long long u64;

static const char *zHello = "Hello, \"world\"\n";
static const char zTab = '\t', zQuote = '\'';
static const wchar_t *zWide = L"wide", zWch = L'w';
static const char *zUtf8 = u8"utf-8 \u00e9", *lone = zLone;
static double ratio = 1.5e-3f, half = .5, whole = 2.;
static u64 mask = 0xFFFFFFFFFFFFFFFFULL, bits = 0b1010, big = 100000L;

int ring_put(struct ring *p, int c){
  # pragma unused
  if( p->n >= RING_SIZE ) return -1;   /* full */
  p->a[p->n++ & RING_MASK(RING_SIZE)] = (char)c;
  return 0;
}

/* A comment that
   spans lines */ int after_comment;
const char *zPath = "C:\\temp\\";
const char *zCont = "one \
two";
int x = sizeof(size_t) + 07;
#define TABLE { \
/* 0 */ 0x00, 0x10, \
/* 2 */ 0x41 }
int after_table;
