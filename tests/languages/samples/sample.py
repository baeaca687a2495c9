#!/usr/bin/env python3
# A small statistics helper.
"""Module documentation
that spans lines."""

import math


class Stats(object):
    '''Running mean.'''

    def __init__(self, values=None):
        self.values = list(values or [])
        self.limit = 0xFF + 0o17 + 0b11

    def mean(self) -> float:
        if not self.values:
            return 0.0
        return sum(self.values) / len(self.values)


print("mean: %.2f\n" % Stats([1, 2.5e3, 3j]).mean(), 'it\'s')
