// Test peer: writes a level-0 LZH archive whose members are all compressed
// with method lh1 by an independent encoder library, whatever their size.
// Usage: java -cp jlha.jar Lh1Pack.java ARCHIVE FILE...
import java.io.ByteArrayOutputStream;
import java.io.FileOutputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Date;
import java.util.Properties;

import jp.gr.java_conf.dangan.util.lha.CRC16;
import jp.gr.java_conf.dangan.util.lha.CompressMethod;
import jp.gr.java_conf.dangan.util.lha.LhaHeader;
import jp.gr.java_conf.dangan.util.lha.LhaOutputStream;
import jp.gr.java_conf.dangan.util.lha.LhaProperty;

public class Lh1Pack {
  public static void main(String[] args) throws Exception {
    Properties properties = LhaProperty.getProperties();
    try (LhaOutputStream archive = new LhaOutputStream(new FileOutputStream(args[0]), properties)) {
      for (int i = 1; i < args.length; i++) {
        Path file = Path.of(args[i]);
        byte[] content = Files.readAllBytes(file);

        // Compress explicitly so that lh1 is kept even when it does not pay.
        ByteArrayOutputStream packed = new ByteArrayOutputStream();
        OutputStream encoder = CompressMethod.connectEncoder(packed, CompressMethod.LH1, properties);
        encoder.write(content);
        encoder.close();

        CRC16 crc = new CRC16();
        crc.update(content);

        LhaHeader header = new LhaHeader(file.getFileName().toString().toUpperCase(), new Date(315532800000L));
        header.setHeaderLevel(0);
        header.setCompressMethod(CompressMethod.LH1);
        header.setOriginalSize(content.length);
        header.setCompressedSize(packed.size());
        header.setCRC((int) crc.getValue());
        archive.putNextEntryAlreadyCompressed(header);
        archive.write(packed.toByteArray());
        archive.closeEntry();
      }
    }
  }
}
