// A console program.
#region Usings
using System;
#endregion

namespace Demo
{
    /// <summary>Greets.</summary>
    public static class Program
    {
        private const decimal Price = 19.99m;
        private static readonly string Folder = @"C:\Temp\Logs";

        public static async Task<int> Main(string[] args)
        {
            var name = args.Length > 0 ? args[0] : "world";
            Console.WriteLine($"Hello, {name}!\n");
            ulong mask = 0xFFFFUL;
            char c = '\'';
            /* block
               comment */
            await Task.Delay(100);
            return 0;
        }
    }
}
