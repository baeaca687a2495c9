# Builds the tool.
CC      := gcc
CFLAGS  += -O2 -Wall
SOURCES := $(wildcard src/*.c)
OBJECTS := $(patsubst %.c,%.o,$(SOURCES))

ifeq ($(OS),Windows_NT)
  EXE := .exe
endif

tool$(EXE): $(OBJECTS)
	$(CC) $(CFLAGS) -o $@ $^ # link
	@echo "built ${CC}"
