// Writes the reference table the number and date formatter and the date reader are checked against:
// every value of the lists below with every format, in the invariant culture and in "es-ES", formatted
// by this runtime, and every text of DateTexts read by DateTime.Parse. One line per case, tab-separated:
// kind, culture, format, value, result (or "!error" when the runtime refuses the format or the text).
// Doubles and floats are written as their bits so both sides read the same value; a read date is
// written as "yyyy-MM-dd HH:mm:ss.fff" with the text in the format column and "text" as the value.
using System;
using System.Globalization;
using System.IO;
using System.Text;

static class FormatTable {
    static readonly CultureInfo[] Cultures = { CultureInfo.InvariantCulture, CultureInfo.GetCultureInfo("es-ES") };

    static readonly string[] NumberFormats = {
        "", "G", "g", "G1", "G3", "G7", "G15", "G17", "R", "r",
        "N", "N0", "N1", "N2", "N3", "n4", "F", "F0", "F1", "F2", "F4", "f10",
        "D", "D5", "d1", "E0", "E2", "e3", "P", "P0", "P1", "p3", "C", "C0", "C2", "c3",
        "X", "X4", "x", "x10", "Q", "N99", "N100", "F150", "D20",
        "0", "00", "0.00", "00.000", "#", "#.##", "#,#", "0,0", "0.###", "#,##0", "#,##0.00", "#,##0.##",
        "0.00;(0.00);'zero'", "#;;'z'", ";#", "0;-0;", "0%", "#0.0%", "0.0\u2030", "#,##0,,", "#,##0,", "0,.00",
        "'Total: '0", "\"Gs \"#,##0", "\\#0", "0.0E+00", "0.0e0", "0.##E-0", "#E+0", "00e+000", "'Gs.' #,##0",
        "#,##0.00 \u20ac", "+0;-0;0", "N2x", "0.0E", "##-##-##", ".00", "0.", "#.#.#", "00;00", "0'.'0",
        "#,##0.00;-#,##0.00;0", "0.0;;", "#0.#%;(#0.#%)", "00.00E+0", "0\\%", "'#'0", ";;", ",0", "0,", "#,0.0,",
        "$#,##0.00", "0.00E-00", "0e", "0E+", "#.0#", "0.0#####", "000,000", "#,###,", "0.00\u2030", "0;(0)",
    };

    static readonly double[] Doubles = {
        0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.125, -0.125, 1.005, 2.5, -2.5, 3.5, 0.1 + 0.2, 0.1, 0.7, 1.1,
        1234.5, -1234.5, 1234567.891, -1234.567, 1234.5678, 0.001, -0.001, -0.004, 0.005, -0.005, 0.015, 0.045,
        1.45, 2.675, 9.995, 99.995, 4.35, 12.3, 12.0, 100.0, 999999.5, 1e-5, 0.0001, 1e-7, -0.0000001, 1e-10,
        1e15, 1e16, 1e21, 123456789012345.0, 1234567890123456789.0, 1.0 / 3, 2.0 / 3, 10.0 / 3, 3.14159,
        123.456, -99.99, 0.25, 50.0, 1234567890.0, 1e300, -1e-300, double.MaxValue, double.MinValue,
        double.Epsilon, 0.30000000000000004, 5e-16, 1.7976931348623157e308 / 3, 299792.458, 0.000123456789,
        double.NaN, double.PositiveInfinity, double.NegativeInfinity,
    };

    static readonly float[] Floats = {
        0f, -0f, 1.5f, -25.3f, -57.5f, 1e8f, 1.2345678f, 0.1f, 0.3f, 2.5f, 1.005f, 123456.7f, 1234567.8f,
        16777216f, 3.4028235e38f, 1e-45f, 0.0001f, -0.004f, 99.99f, float.NaN, float.PositiveInfinity,
    };

    static readonly long[] Integers = {
        0, 1, -1, 5, -7, 12, 255, 999, 1000, 1234, -1234, 99999, 1000000, 1234567, -1234567, 2147483647,
        -2147483648, 2147483648, -2147483649, 12345678901234, 9223372036854775807, -9223372036854775808,
    };

    static readonly string[] DateFormats = {
        "d", "D", "t", "T", "g", "G", "m", "M", "y", "Y", "s", "u", "o", "f", "F", "r", "Q",
        "HHmmssyyyyMMdd", "dd/MM/yyyy HH:mm:ss", "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH-mm-ss",
        "dd-MM-yyyy", "dd/MM/yyyy", "HH:mm", "MMMM yyyy", "dddd d 'de' MMMM", "MMM", "MMMM", "ddd", "dddd",
        "ddd dd MMM", "d MMM yyyy", "dd MMMM", "h:mm tt", "hh:mm:ss t", "H:m:s", "yy M d", "yyy", "yyyyy",
        "'HH' \\y HH", "%d", "%M", "%h", "HH:mm:ss.fff", "HH:mm:ss.FFF", "ss.f ss.ff ss.FF", "fffffff", "FFFFFFF",
        "dd/MMM/yy", "MMMM dd, yyyy", "g yyyy", "dd\\/MM\\/yyyy", "MM/dd", "\"day\" d", "HH:mm K", "HH:mm zzz",
    };

    static readonly DateTime[] Dates = {
        new DateTime(2024, 6, 18, 14, 5, 9), new DateTime(2024, 1, 1), new DateTime(2023, 12, 31, 23, 59, 59, 999),
        new DateTime(1, 1, 1), new DateTime(9999, 12, 31, 23, 59, 59, 999), new DateTime(2024, 2, 29, 12, 0, 0, 50),
        new DateTime(2024, 9, 7, 9, 30, 5, 123), new DateTime(2025, 3, 2, 0, 0, 0, 100), new DateTime(2024, 4, 3, 1, 2, 3),
        new DateTime(2024, 5, 9, 11, 59, 59), new DateTime(2024, 7, 26, 13, 0, 0), new DateTime(2024, 8, 10, 22, 45, 0),
        new DateTime(2024, 10, 15, 12, 30, 0), new DateTime(2024, 11, 22, 0, 0, 1), new DateTime(999, 3, 4, 5, 6, 7),
    };

    // Date texts as servers and devices write them: ISO 8601 with and without a zone, the numeric forms
    // whose order depends on the culture, month and day names, times alone, and texts that are no date.
    static readonly string[] DateTexts = {
        "2026-03-05", "2026-3-5", "2026/03/05", "2026.03.05", "2026 03 05", "02026-03-05", "999-03-05",
        "0001-01-01 00:00:00", "9999-12-31 23:59:59", " 2026-03-05 ", "2024-02-29", "2024-06-18 14:05:09",
        "05/03/2026", "5/3/2026", "05-03-2026", "05.03.2026", "05 03 2026", "13/03/2026", "03/13/2026",
        "31/01/2024", "01/31/2024", "29/02/2024", "29/02/2023", "00/03/2026", "5/0/2026", "32/03/2026",
        "05/03/26", "5/3/99", "5/3/30", "5/3/29", "1/1/1", "26/03/05", "05/03/02026",
        "2026-03", "03/2026", "05/03", "13/05", "20260305",
        "2026-03-05 14:05:09", "2026-03-05 14:05", "2026-03-05T14:05:09", "2026-03-05t14:05:09",
        "2026-03-05T14:05", "2026-03-05T14:05:09.123", "2026-03-05T14:05:09.1234567", "2026-03-05 14:05:09.5", "2026-03-05 14:05:09.0001234567890123", "2026-03-05 14:05:09.0009",
        "2026-03-05 14:5:9", "2026-03-05  14:05", "2026-03-05,14:05", "2026-03-05, 14:05", "14:05 2026-03-05",
        "2026-03-05 00:00:00.000", "2026-03-05 23:59:59.999",
        "05/03/2026 14:05:09", "05/03/2026 14:05:09.123", "05/03/2026, 14:05", "14:05 05/03/2026",
        "05/03/2026 2:05:09 PM", "3/5/2026 2:05 PM", "5/3/2026 2 PM", "2026-03-05 2:05:09PM",
        "2026-03-05 12:05 AM", "2026-03-05 12:00:00 AM", "2026-03-05 12:30 PM", "2026-03-05 13:05 PM",
        "05/03/2026 2:05:09 p. m.", "2026-03-05 12:00:00 a. m.",
        "2026-03-05T14:05:09Z", "2026-03-05T14:05:09.123Z", "2026-03-05T14:05:09+02:00", "2026-03-05T14:05:09-03:00",
        "2026-03-05T14:05:09+02", "2026-03-05 14:05:09 +0200", "2026-03-05 14:05:09 -03", "2026-03-05 14:05:09 GMT",
        "2026-01-01T01:30:00Z", "2026-12-31T23:30:00-05:00",
        "Thu, 05 Mar 2026 14:05:09 GMT", "Fri, 05 Mar 2026", "5 Mar 2026", "March 5, 2026", "05-Mar-2026",
        "mar 5 2026", "5 mar. 2026", "Mar 2026", "Mar 05 26", "5 Mar", "5 de marzo de 2026",
        "jueves, 5 de marzo de 2026", "05 marzo 2026", "5 MARZO 2026", "1 sept. 2026", "3 ene. 2026",
        "14:05", "14:05:09", "2:05 PM", "2 PM",
        "", " ", "abc", "hoy", "2026-13-01", "2026-02-30", "24:00:00", "2026-03-05 24:00:00", "2026-03-05 25:00",
        "2026-03-05 14:60", "2026-03-05 14:05:60", "0000-01-01", "2026-03-05T14", "2026-03-05 14",
        "2026-03-05 14:05:09,123", "2026-03-05 14.05.09", "2026-03-05 14h05", "2026-03-05-14:05", "2026-003-05",
        "2026-03-005", "2026-03-05 14:05:09 UTC", "2026-03-05 14:05:09x", "2026-03-05 14:05:09 GMT+02:00",
    };

    // Money-like amounts (cents and thousandths, where midpoints meet binary noise) and arbitrary bit
    // patterns, from a fixed seed, with the formats the screens and the rounding rules care most about.
    static readonly string[] SampledFormats = { "", "R", "G17", "N2", "F2", "N0", "C", "P1", "E3", "0.00", "#,##0.00", "0,0" };

    static double[] SampledDoubles() {
        var random = new Random(20240618);
        var values = new double[400];
        for (int i = 0; i < values.Length; ++i) {
            switch (i % 4) {
                case 0: values[i] = random.Next(-10000000, 10000000) / 100.0; break;
                case 1: values[i] = random.Next(-1000000, 1000000) / 1000.0; break;
                case 2: values[i] = (random.NextDouble() - 0.5) * Math.Pow(10, random.Next(-8, 20)); break;
                default:
                    var bytes = new byte[8];
                    random.NextBytes(bytes);
                    values[i] = BitConverter.ToDouble(bytes, 0);
                    if (double.IsNaN(values[i]) || double.IsInfinity(values[i])) values[i] = i;
                    break;
            }
        }
        return values;
    }

    static float[] SampledFloats() {
        var random = new Random(18062024);
        var values = new float[200];
        for (int i = 0; i < values.Length; ++i) {
            if (i % 2 == 0) {
                values[i] = random.Next(-1000000, 1000000) / 100.0f;
            } else {
                var bytes = new byte[4];
                random.NextBytes(bytes);
                values[i] = BitConverter.ToSingle(bytes, 0);
                if (float.IsNaN(values[i]) || float.IsInfinity(values[i])) values[i] = i;
            }
        }
        return values;
    }

    static string Escape(string s) {
        return s.Replace("\\", "\\\\").Replace("\t", "\\t").Replace("\n", "\\n").Replace("\r", "\\r");
    }

    static string Name(CultureInfo c) { return c.Name == "" ? "invariant" : c.Name; }

    static void Write(TextWriter w, string kind, CultureInfo c, string format, string value, Func<string> result) {
        string text;
        try { text = Escape(result()); } catch (FormatException) { text = "!error"; }
        w.Write(kind + "\t" + Name(c) + "\t" + Escape(format) + "\t" + value + "\t" + text + "\n");
    }

    static void Main(string[] args) {
        using (var w = new StreamWriter(args[0], false, new UTF8Encoding(false))) {
            foreach (var c in Cultures) {
                foreach (var f in NumberFormats) {
                    foreach (var d in Doubles)
                        Write(w, "double", c, f, BitConverter.DoubleToInt64Bits(d).ToString("X16"), () => d.ToString(f, c));
                    foreach (var s in Floats)
                        Write(w, "float", c, f, BitConverter.ToInt32(BitConverter.GetBytes(s), 0).ToString("X8"), () => s.ToString(f, c));
                    foreach (var l in Integers) {
                        Write(w, "int64", c, f, l.ToString(CultureInfo.InvariantCulture), () => l.ToString(f, c));
                        if (l >= int.MinValue && l <= int.MaxValue)
                            Write(w, "int32", c, f, l.ToString(CultureInfo.InvariantCulture), () => ((int)l).ToString(f, c));
                    }
                }
                foreach (var f in SampledFormats)
                    foreach (var d in SampledDoubles())
                        Write(w, "double", c, f, BitConverter.DoubleToInt64Bits(d).ToString("X16"), () => d.ToString(f, c));
                foreach (var f in SampledFormats)
                    foreach (var s in SampledFloats())
                        Write(w, "float", c, f, BitConverter.ToInt32(BitConverter.GetBytes(s), 0).ToString("X8"), () => s.ToString(f, c));
                foreach (var f in DateFormats)
                    foreach (var t in Dates)
                        Write(w, "date", c, f, t.ToString("yyyy-MM-dd HH:mm:ss.fff", CultureInfo.InvariantCulture), () => t.ToString(f, c));
                foreach (var text in DateTexts)
                    Write(w, "parse", c, text, "text",
                          () => DateTime.Parse(text, c).ToString("yyyy-MM-dd HH:mm:ss.fff", CultureInfo.InvariantCulture));
            }
        }
    }
}
