/* ------------------------------------------------------------------------
   KtSolveLinearEquation.c (Kinetra program file, copied into generated C programs)

   Solves the size linear equations a x = b by Gaussian elimination with
   partial pivoting scaled by each equation's largest coefficient (the first
   row on ties).  a is given by row pointers and is overwritten (the program
   recomputes it before every solution); b is left unchanged, so a
   right-hand side that is computed once can be used again.  Returns NULL,
   or an error text when a coefficient is no finite number or the matrix is
   singular: a pivot not above 1.0E-14 times the largest coefficient of its
   equation as given.  Kinetra's own runs decide by the same rule, so a
   matrix that is singular but for rounding is singular in both, and
   multiplying an equation by a factor changes nothing.
   ------------------------------------------------------------------------ */
static char*  KtSolveLinearEquation( int size, double* a[], double b[], double x[] )
{
   static double*  scale = NULL;
   static int      scaleSize = 0;
   int     i, j, k, pivot;
   double  best, ratio, factor, swap, sum;
   if( size > scaleSize ) {
      double* larger = (double*) realloc( scale, (size_t)size * sizeof(double) );
      if( !larger ) return (char*)"Error: Not enough memory to solve the linear equations.";
      scale = larger;
      scaleSize = size;
   }
   for( i = 0;  i < size;  i++ ) {
      x[i] = b[i];
      scale[i] = 0.0;
      for( j = 0;  j < size;  j++ ) {
         if( !isfinite(a[i][j]) ) return (char*)"Error: A coefficient of the linear equations is not a finite number.";
         if( fabs(a[i][j]) > scale[i] ) scale[i] = fabs(a[i][j]);
      }
   }
   for( k = 0;  k < size;  k++ ) {
      pivot = k;
      best = -1.0;
      for( i = k;  i < size;  i++ ) {
         ratio = scale[i] > 0.0 ? fabs(a[i][k]) / scale[i] : 0.0;
         if( ratio > best ) { best = ratio;  pivot = i; }
      }
      if( !(fabs(a[pivot][k]) > 1.0E-14 * scale[pivot]) )
         return (char*)"Error: The coefficient matrix of the linear equations is singular.";
      if( pivot != k ) {
         /* Rows are exchanged by content: the row pointers belong to the caller. */
         for( j = 0;  j < size;  j++ ) { swap = a[k][j];  a[k][j] = a[pivot][j];  a[pivot][j] = swap; }
         swap = x[k];  x[k] = x[pivot];  x[pivot] = swap;
         swap = scale[k];  scale[k] = scale[pivot];  scale[pivot] = swap;
      }
      for( i = k + 1;  i < size;  i++ ) {
         factor = a[i][k] / a[k][k];
         if( factor == 0.0 ) continue;
         x[i] -= factor * x[k];
         for( j = k + 1;  j < size;  j++ ) a[i][j] -= factor * a[k][j];
      }
   }
   for( i = size - 1;  i >= 0;  i-- ) {
      sum = x[i];
      for( j = i + 1;  j < size;  j++ ) sum -= a[i][j] * x[j];
      x[i] = sum / a[i][i];
   }
   return NULL;
}
