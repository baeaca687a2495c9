package demo;

import java.util.List;

/**
 * A counter.
 */
public final class Sample implements Runnable {
    private static final long LIMIT = 1000L;
    private int count = 0x1F;
    private double rate = 2.5e10d;

    @Override
    public void run() {
        String s = "say \"hi\"\n";
        char c = '\\';
        // count up
        for (int i = 0; i < 10; i++) {
            count += i;
        }
        String text = """
            a text block
            """;
        System.out.println(s + text + c);
    }
}
